// Presses and releases reach the right components through the input system.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/ui/HitTest.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::Object;
using engine::PointerEvent;
using engine::Scene;
using engine::Vec2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using uitest::UiTest;

// A function-local static, so one log is shared by both component types and by each test in the
// process. SetUp empties it, and tests clear it again between steps.
std::vector<std::string>& events() {
    static std::vector<std::string> lines;
    return lines;
}

// Takes presses and writes "Name down 3 at (x,y)".
class PressLog : public engine::PointerTarget {
public:
    // PressLog and Bystander share one log, so the expected lists also check order within an
    // object. Front is given PressLog before Bystander, and its line comes first.
    void on_pointer_down(const PointerEvent& e) override { note("down", e); }
    void on_pointer_up(const PointerEvent& e) override { note("up", e); }

private:
    void note(const char* what, const PointerEvent& e) {
        // The casts drop the fraction of a coordinate, so 150.7 would be logged as 150. The tests
        // feed whole numbers to keep the text exact.
        events().push_back(object().name() + " " + what + " " + std::to_string(e.pointer_id) + " at (" +
                           std::to_string(static_cast<int>(e.position.x)) + "," +
                           std::to_string(static_cast<int>(e.position.y)) + ")");
    }
};

// Listens without taking presses itself.
class Bystander : public engine::Component {
public:
    // Only presses are overridden here, which is why the expected lists hold no bystander line for
    // a release.
    void on_pointer_down(const PointerEvent&) override { events().push_back(object().name() + " bystander down"); }
};

class PointerDispatch : public UiTest {
protected:
    void SetUp() override {
        // The base set-up has to come first because start() and frames() rely on it. The log is
        // cleared before the scene exists, so nothing left by an earlier test can reach the
        // expectations.
        UiTest::SetUp();
        events().clear();
        // The lambda stores raw pointers to scene objects in the fixture. They are usable only
        // while that scene is loaded.
        start([this](Scene& s) {
            Object* canvas = uitest::canvas(s);
            // Back: the left half; Front: a 200x200 square at (100,100) drawn over it.
            back = uitest::ui(s, "Back", canvas, {{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}});
            back->add<PressLog>();
            front = uitest::ui(s, "Front", canvas, {{0, 0}, {0, 0}, {100, 100}, {200, 200}, {0, 0}});
            front->add<PressLog>();
            front->add<Bystander>();
            // Anchored and pivoted at the top right corner: on the 1280 wide canvas the button
            // covers x 1080 to 1280 and y 0 to 100.
            Object* ok = uitest::ui(s, "Ok", canvas, {{1, 0}, {1, 0}, {0, 0}, {200, 100}, {1, 0}});
            button = ok->add<engine::Button>();
            button->on_click.add_listener([this](const engine::Value&) { ++clicks; });
            Object* volume = uitest::ui(s, "Volume", canvas, {{1, 1}, {1, 1}, {0, 0}, {400, 50}, {1, 1}});
            slider = volume->add<engine::Slider>();
            // A maximum of 2 rather than 1 makes the slider tests tell a value from a plain
            // fraction of the width.
            slider->max_value = 2.0f;
            slider->on_value_changed.add_listener([this](const engine::Value&) { ++changes; });
        });
        frames();
    }

    Object* back = nullptr;
    Object* front = nullptr;
    engine::Button* button = nullptr;
    engine::Slider* slider = nullptr;
    int clicks = 0;
    int changes = 0;
};

TEST_F(PointerDispatch, PressGoesToTheTopmostObjectAndItsReleaseToTheSameObjectWherever) {
    press(4, {150, 150});
    frames();
    EXPECT_THAT(events(), ElementsAre("Front down 4 at (150,150)", "Front bystander down"));
    events().clear();
    // This point is outside Front, whose square ends at 300. An empty log shows that leaving the
    // object does not release the press early.
    move(4, {500, 600});
    frames();
    EXPECT_THAT(events(), IsEmpty());
    // The release point lies in neither Front nor Back, yet Front gets it, with the position of
    // the release and not that of the press.
    lift(4, {900, 650});
    frames();
    EXPECT_THAT(events(), ElementsAre("Front up 4 at (900,650)"));
    events().clear();
    // A new press is hit-tested afresh: (50,500) misses Front and falls in the left half, so Back
    // receives it.
    press(5, {50, 500});
    frames();
    EXPECT_THAT(events(), ElementsAre("Back down 5 at (50,500)"));
}

TEST_F(PointerDispatch, EachFingerIsFollowedOnItsOwn) {
    press(1, {150, 150});
    // Both presses are fed before a single frame and are expected in feeding order. The fingers
    // then lift in the opposite order, so a single shared capture would send a release to the
    // wrong object.
    press(2, {50, 600});
    frames();
    lift(2, {50, 600});
    frames();
    lift(1, {150, 150});
    frames();
    EXPECT_THAT(events(), ElementsAre("Front down 1 at (150,150)", "Front bystander down", "Back down 2 at (50,600)",
                                      "Back up 2 at (50,600)", "Front up 1 at (150,150)"));
}

TEST_F(PointerDispatch, MouseClicksArePressesToo) {
    // The button call carries no position, so the move must be fed first to place the press. Mouse
    // button 0 shows up as pointer -1.
    input().feed_mouse_move({120, 130});
    input().feed_mouse_button(0, true);
    frames();
    input().feed_mouse_button(0, false);
    frames();
    EXPECT_THAT(events(),
                ElementsAre("Front down -1 at (120,130)", "Front bystander down", "Front up -1 at (120,130)"));
}

TEST_F(PointerDispatch, HiddenOrDisabledReceiversGetNoRelease) {
    press(1, {150, 150});
    frames();
    // Only the logging component is disabled and Front itself stays active. Further down, the
    // whole Back object is deactivated instead. In both cases the press has been logged but no
    // "up" line may follow.
    front->get<PressLog>()->set_enabled(false);
    lift(1, {150, 150});
    frames();
    press(2, {50, 600});
    frames();
    back->set_active(false);
    lift(2, {50, 600});
    frames();
    EXPECT_THAT(events(), ElementsAre("Front down 1 at (150,150)", "Front bystander down", "Back down 2 at (50,600)"));
}

TEST_F(PointerDispatch, ButtonClicksOnPressAndReleaseOverIt) {
    tap({1200, 50});
    EXPECT_EQ(clicks, 1);
    // A tap between two frames is a click as well.
    press(1, {1100, 20});
    lift(1, {1100, 20});
    frames(2);
    EXPECT_EQ(clicks, 2);
    // Pressing elsewhere and releasing over it is no click.
    press(1, {800, 300});
    frames();
    // The press at (800,300) hit none of the four objects, so this release over Ok has no matching
    // press.
    lift(1, {1200, 50});
    frames();
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerDispatch, ButtonHeldWhileTheFingerIsDownAndNoClickOnceUnusable) {
    press(1, {1200, 50});
    frames();
    EXPECT_TRUE(button->pressed());
    // Switched off in the middle of a press: the release must still clear the held state, but must
    // not count as a click.
    button->interactable = false;
    lift(1, {1200, 50});
    frames();
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(clicks, 0);
    tap({1200, 50});
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerDispatch, DraggingASliderSetsItsValueAlongItsWidth) {
    // Volume spans x 880..1280 at the bottom right.
    press(1, {980, 700});
    frames();
    // 980 is 100 into the 400 wide slider, a quarter of the way, and a quarter of 2 is 0.5. At
    // 1180 it is three quarters, giving 1.5.
    EXPECT_FLOAT_EQ(slider->value, 0.5f);
    move(1, {1180, 700});
    frames();
    EXPECT_FLOAT_EQ(slider->value, 1.5f);
    // Far outside the slider in both directions: the drag still follows the finger, and the value
    // stops at the maximum.
    move(1, {2000, 100});
    frames();
    EXPECT_FLOAT_EQ(slider->value, 2.0f);
    lift(1, {0, 0});
    frames();
    EXPECT_FLOAT_EQ(slider->value, 2.0f);
    // One change for each of the three values 0.5, 1.5 and 2. The release at (0,0) adds none and
    // does not pull the value back to the left end.
    EXPECT_EQ(changes, 3);
    slider->interactable = false;
    // On a usable slider x 900 would give 0.1, so an unchanged 2 shows that the tap was ignored.
    tap({900, 700});
    EXPECT_FLOAT_EQ(slider->value, 2.0f);
}

TEST_F(PointerDispatch, SceneChangeForgetsPressesOfTheOldScene) {
    press(1, {150, 150});
    frames();
    EXPECT_EQ(input_system.captured(1), front);
    ASSERT_TRUE(runtime->load_now(0));
    // Checked before another frame runs: loading itself has to drop the capture, since the
    // captured object belongs to the scene being replaced.
    EXPECT_EQ(input_system.captured(1), nullptr);
    events().clear();
    lift(1, {150, 150});
    frames();
    EXPECT_THAT(events(), IsEmpty());
}

}  // namespace
