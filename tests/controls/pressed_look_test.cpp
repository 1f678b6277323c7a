// A held control looks held: a button darkens and shrinks by its pressed
// tint and scale however it is held (finger, key, game code), the wheel
// brightens while a finger holds it, and both go back exactly when let go
// or hidden.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "engine/vehicle/ControlSettings.h"
#include "tests/controls/ControlsFixture.h"

namespace {

using controlstest::ControlsTest;
using controlstest::kAccelerate;
using controlstest::kLeft;
using controlstest::kWheel;
using engine::ControlSettings;
using engine::Image;
using engine::Object;
using engine::RectLayout;
using engine::Vec2;
using engine::Vec3;

// The three channels differ, so a tint applied to the wrong channel shows up.
const Vec3 kRest{0.3f, 0.8f, 0.4f};

class PressedLook : public ControlsTest {
protected:
    // Gives a control the picture a shipped one has; the fixture's have none.
    Image* paint(const char* path, Vec3 color) {
        auto* image = find(std::string("Canvas/Controls/") + path)->add<Image>();
        image->color = color;
        return image;
    }
    RectLayout* layout(const char* path) { return find(std::string("Canvas/Controls/") + path)->get<RectLayout>(); }

    // Reads the colour and size straight from the components, so it also works on a control whose
    // group is hidden. `where` tells apart the several checks one test makes.
    void expect_look(const char* path, Vec3 color, Vec2 size, const std::string& where) {
        const Object* o = find(std::string("Canvas/Controls/") + path);
        const Vec3 c = o->get<Image>()->color;
        EXPECT_NEAR(c.x, color.x, 1e-5f) << where;
        EXPECT_NEAR(c.y, color.y, 1e-5f) << where;
        EXPECT_NEAR(c.z, color.z, 1e-5f) << where;
        EXPECT_NEAR(o->get<RectLayout>()->size.x, size.x, 1e-4f) << where;
        EXPECT_NEAR(o->get<RectLayout>()->size.y, size.y, 1e-4f) << where;
    }
};

enum class Way { finger, key, game_code };

struct HoldCase {
    const char* name;
    Way way;
};

class PressedLookHolds : public PressedLook, public ::testing::WithParamInterface<HoldCase> {
protected:
    // Only feeds the change, so a frame must run before the button's look can be checked. The
    // finger way has to lift the same finger, 1, that it pressed.
    void hold(bool down) {
        switch (GetParam().way) {
            case Way::finger: down ? press(1, kAccelerate) : lift(1, kAccelerate); break;
            case Way::key: input().feed_key("up", down); break;
            case Way::game_code: button("Pedals/Accelerate")->pressed = down; break;
        }
    }
};

// Rest colour times tint gives 0.3 * 0.5 = 0.15, 0.8 * 0.5 = 0.4 and 0.4 * 0.25 = 0.1, and the 150
// pixel sides become 120.
TEST_P(PressedLookHolds, ButtonDarkensAndShrinksWhileHeldAndReturnsExactly) {
    paint("Pedals/Accelerate", kRest);
    auto* pedal = button("Pedals/Accelerate");
    pedal->pressed_tint = Vec3(0.5f, 0.5f, 0.25f);
    pedal->pressed_scale = 0.8f;
    // Copied before the press, because the press changes the layout's own size.
    const Vec2 rest_size = layout("Pedals/Accelerate")->size;
    hold(true);
    frames();
    ASSERT_TRUE(pedal->pressed);
    expect_look("Pedals/Accelerate", {0.15f, 0.4f, 0.1f}, rest_size * 0.8f, "held");
    // Held on, the look is not applied twice.
    frames(3);
    // Applying the look again to its own result would give 150 * 0.8 * 0.8 = 96 pixels and a red
    // of 0.075.
    expect_look("Pedals/Accelerate", {0.15f, 0.4f, 0.1f}, rest_size * 0.8f, "held longer");
    hold(false);
    frames();
    ASSERT_FALSE(pedal->pressed);
    expect_look("Pedals/Accelerate", kRest, rest_size, "let go");
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Controls, PressedLookHolds,
                         ::testing::Values(HoldCase{"finger", Way::finger}, HoldCase{"key", Way::key},
                                           HoldCase{"game_code", Way::game_code}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PressedLook, TheShrunkButtonStillHoldsItsFingerAndTwoFingersNeedBothLifted) {
    paint("Pedals/Accelerate", kRest);
    const Vec2 rest_size = layout("Pedals/Accelerate")->size;
    // Near the edge: outside the shrunk rectangle once pressed.
    const Vec2 edge = kAccelerate + Vec2(70, 0);
    // x is 1185 + 70 = 1255, 5 pixels inside the full-size right edge at 1260.
    press(1, edge);
    frames();
    press(2, kAccelerate);
    frames();
    // Finger 2 is still down, so lifting the first must neither release the button nor restore its
    // size.
    lift(1, edge);
    frames();
    EXPECT_TRUE(button("Pedals/Accelerate")->pressed);
    EXPECT_LT(layout("Pedals/Accelerate")->size.x, rest_size.x);
    lift(2, kAccelerate);
    frames();
    expect_look("Pedals/Accelerate", kRest, rest_size, "both lifted");
}

TEST_F(PressedLook, AButtonHiddenWhileHeldComesBackAtRest) {
    // The scene starts in wheel mode with this group hidden, so the mode has to change and a frame
    // has to run before the button can take a press.
    ControlSettings::of(*runtime).mode = ControlSettings::kDirectionButtons;
    frames();
    paint("ButtonsGroup/Left", kRest);
    const Vec2 rest_size = layout("ButtonsGroup/Left")->size;
    press(1, kLeft);
    frames();
    EXPECT_LT(layout("ButtonsGroup/Left")->size.x, rest_size.x);
    // Finger 1 is never lifted in this test. Hiding alone must restore the look, and showing the
    // button again must not let the old finger press it.
    ControlSettings::of(*runtime).mode = ControlSettings::kSteeringWheel;
    frames();
    expect_look("ButtonsGroup/Left", kRest, rest_size, "hidden");
    ControlSettings::of(*runtime).mode = ControlSettings::kDirectionButtons;
    frames();
    expect_look("ButtonsGroup/Left", kRest, rest_size, "shown again");
}

// With a tint of 1.5, red goes from 0.5 to 0.75, green would reach 1.35 and is capped at 1, and
// blue stays 0. The size must not change, unlike a button's.
TEST_F(PressedLook, WheelBrightensWhileHeldUpToWhiteAndReturns) {
    paint("WheelGroup/Wheel", {0.5f, 0.9f, 0.0f});
    wheel->held_tint = Vec3(1.5f);
    const Vec2 size = layout("WheelGroup/Wheel")->size;
    press(1, kWheel + Vec2(0, -100));
    frames();
    expect_look("WheelGroup/Wheel", {0.75f, 1.0f, 0.0f}, size, "held");
    // Turning it keeps the look.
    move(1, kWheel + Vec2(100, 0));
    frames();
    expect_look("WheelGroup/Wheel", {0.75f, 1.0f, 0.0f}, size, "turned");
    lift(1, kWheel + Vec2(100, 0));
    frames();
    // The wheel is still turning back from its quarter turn one frame after the lift, but the
    // colour is already back at rest.
    expect_look("WheelGroup/Wheel", {0.5f, 0.9f, 0.0f}, size, "let go");
    // Keys turn it too, but no finger holds it: it stays at rest.
    input().feed_key("right", true);
    frames(5);
    EXPECT_GT(wheel->angle(), 0.0f);
    expect_look("WheelGroup/Wheel", {0.5f, 0.9f, 0.0f}, size, "turned by a key");
}

}  // namespace
