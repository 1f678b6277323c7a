// A shown modal panel takes every touch: the controls beneath it neither get
// presses nor are hit, its own controls and what is drawn after it still are.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/HitTest.h"
#include "engine/ui/ModalPanel.h"
#include "engine/vehicle/OnScreenButton.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::Object;
using engine::Scene;
using engine::Vec2;
using uitest::UiTest;

// At 1280x720 (scale 1 for a default canvas of that size):
// Canvas
//   Pedal      on-screen button, bottom-right 200x200
//   Hud        button, top-left 200x100
//   Panel      modal, centred 400x300, no picture of its own that takes hits
//     Ok       button, the panel's middle 200x80
//   Second     modal, hidden unless a case shows it; centred 300x200 with a Close button
//     Close    button, its middle 100x60
//   Toast      button after the panels, top-right 200x100
void build(Scene& s) {
    Object* canvas = uitest::canvas(s);
    uitest::ui(s, "Pedal", canvas, {{1, 1}, {1, 1}, {-20, -20}, {200, 200}, {1, 1}})->add<engine::OnScreenButton>();
    uitest::ui(s, "Hud", canvas, {{0, 0}, {0, 0}, {20, 20}, {200, 100}, {0, 0}})->add<engine::Button>();
    Object* panel = uitest::ui(s, "Panel", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}, {0.5f, 0.5f}});
    panel->add<engine::ModalPanel>();
    uitest::ui(s, "Ok", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}, {0.5f, 0.5f}})->add<engine::Button>();
    Object* second = uitest::ui(s, "Second", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200}, {0.5f, 0.5f}});
    second->add<engine::ModalPanel>();
    uitest::ui(s, "Close", second, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {100, 60}, {0.5f, 0.5f}})
        ->add<engine::Button>();
    second->set_active(false);
    uitest::ui(s, "Toast", canvas, {{1, 0}, {1, 0}, {-20, 20}, {200, 100}, {1, 0}})->add<engine::Button>();
}

const Vec2 kScreen{1280, 720};
const Vec2 kOnPedal{1160, 600};
const Vec2 kOnHud{100, 60};
const Vec2 kOnOk{640, 360};
const Vec2 kOnClose{640, 420};
const Vec2 kOnToast{1160, 60};
const Vec2 kOnWorld{300, 500};

enum class Shown { none, panel, panel_disabled, both };

struct ModalCase {
    const char* name;
    Shown shown;
    Vec2 point;
    const char* expect;  // object name, or "" for nothing
};

const std::vector<ModalCase> kCases = {
    {"without_a_panel_the_pedal_is_hit", Shown::none, kOnPedal, "Pedal"},
    {"without_a_panel_the_world_takes_nothing", Shown::none, kOnWorld, ""},
    {"a_shown_panel_covers_the_pedal", Shown::panel, kOnPedal, "Panel"},
    {"a_shown_panel_covers_a_hud_button", Shown::panel, kOnHud, "Panel"},
    {"a_shown_panel_takes_a_touch_on_the_world", Shown::panel, kOnWorld, "Panel"},
    {"the_panels_own_button_is_hit", Shown::panel, kOnOk, "Ok"},
    {"what_is_drawn_after_the_panel_is_hit", Shown::panel, kOnToast, "Toast"},
    {"a_disabled_modal_covers_nothing", Shown::panel_disabled, kOnPedal, "Pedal"},
    {"the_later_panel_covers_the_earlier_ones_button", Shown::both, kOnOk, "Second"},
    {"the_later_panels_button_is_hit", Shown::both, kOnClose, "Close"},
};

class ModalHit : public UiTest, public ::testing::WithParamInterface<ModalCase> {
protected:
    void show(Shown shown) {
        find("Canvas/Panel")->set_active(shown != Shown::none);
        if (shown == Shown::panel_disabled) find("Canvas/Panel")->get<engine::ModalPanel>()->set_enabled(false);
        find("Canvas/Second")->set_active(shown == Shown::both);
    }
};

TEST_P(ModalHit, LandsOnTheRightObject) {
    start(build);
    show(GetParam().shown);
    const engine::UiHit hit = engine::hit_test(*runtime->scene(), GetParam().point, kScreen);
    EXPECT_EQ(hit.object ? hit.object->name() : std::string(), GetParam().expect);
}

INSTANTIATE_TEST_SUITE_P(Modal, ModalHit, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ModalTouch : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::set_screen_size(*runtime, kScreen);
        start(build);
        pedal = find("Canvas/Pedal")->get<engine::OnScreenButton>();
    }
    engine::OnScreenButton* pedal = nullptr;
};

TEST_F(ModalTouch, APedalUnderAShownPanelIsNotPressedAndWorksAgainOnceItIsGone) {
    find("Canvas/Panel")->set_active(true);
    press(1, kOnPedal);
    frames();
    EXPECT_FALSE(pedal->pressed) << "the touch went through the panel";
    lift(1, kOnPedal);
    frames();

    find("Canvas/Panel")->set_active(false);
    press(2, kOnPedal);
    frames();
    EXPECT_TRUE(pedal->pressed);
}

}  // namespace
