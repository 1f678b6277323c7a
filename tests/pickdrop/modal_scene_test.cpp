// The shipped pick-and-drop scene: while the pause, fail or complete panel
// shows, a touch on the steering wheel or a pedal reaches nothing beneath
// it, even where the controls stay active under the complete panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/content/Registry.h"
#include "engine/content/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/Store.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Layout.h"
#include "engine/vehicle/OnScreenButton.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneTable.h"
#include "tests/common/ShippedGameTest.h"

namespace {

// Layout, hit tests and the runtime must all use this one size; otherwise a computed centre would
// not lie on the control that is drawn there.
const engine::Vec2 kScreen{1280, 720};

// Loads the real scene with a working input system, so touches take the same way as in play: from
// the input state through the hit test to the control.
class ShippedModal : public testkit::ShippedGameTest {
protected:
    // The base comes first because it provides the runtime and the store. The level number is
    // saved and the input system added before the scene loads, so both are in place when the scene
    // starts.
    void SetUp() override {
        ShippedGameTest::SetUp();
        runtime->add_system(&input);
        engine::set_screen_size(*runtime, kScreen);
        store->set_int(game::keys::level_no, 1);
        ASSERT_TRUE(runtime->load_now(game::scenes::pick_and_drop));
        // Lets the scene's objects start before anything is looked up or touched.
        frames(3);
        level = runtime->find_component<game::GamePlayPickDrop>();
        ASSERT_NE(level, nullptr);
    }
    void TearDown() override {
        // The input system is a member of this fixture, so it is taken out of the runtime before
        // the base cleans up and before the member is destroyed.
        runtime->remove_system(&input);
        ShippedGameTest::TearDown();
    }
    // The path must name an existing object, since the lookup result is dereferenced at once. A
    // failed layout is reported with the path.
    engine::Vec2 centre_of(const std::string& path) const {
        engine::UiRect rect;
        EXPECT_TRUE(engine::ui_rect(*runtime->find_object(path), kScreen, rect)) << path;
        return rect.center();
    }
    // Returns an empty string when nothing is hit, which can never equal an expected path.
    std::string hit_at(engine::Vec2 point) const {
        const engine::UiHit hit = engine::hit_test(*runtime->scene(), point, kScreen);
        return hit.object ? hit.object->path() : std::string();
    }
    // Makes a complete touch and reports whether the pedal saw it. The state is read after one
    // frame, while the finger is still down.
    bool pedal_pressed_by_a_touch() {
        const engine::Vec2 at = centre_of("Canvas/Controls/Accelerate");
        engine::Input::of(*runtime).feed_touch(7, engine::TouchPhase::began, at);
        frames(1);
        const bool pressed = runtime->find_object("Canvas/Controls/Accelerate")->get<engine::OnScreenButton>()->pressed;
        // Ends the same touch, using the same id, and runs a frame, so no finger is left down for
        // later checks.
        engine::Input::of(*runtime).feed_touch(7, engine::TouchPhase::ended, at);
        frames(1);
        return pressed;
    }

    engine::InputSystem input;
    game::GamePlayPickDrop* level = nullptr;
};

// The control case for the tests below: without a panel the same points and the same touch do
// reach the controls. A blocked touch there is therefore the panel's doing.
TEST_F(ShippedModal, WhileDrivingTheControlsTakeTheirTouches) {
    EXPECT_EQ(hit_at(centre_of("Canvas/Controls/WheelGroup/Wheel")), "Canvas/Controls/WheelGroup/Wheel");
    EXPECT_TRUE(pedal_pressed_by_a_touch());
}

struct PanelCase {
    const char* name;
    const char* panel;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*show)(game::GamePlayPickDrop& level);
};

class PanelOverControls : public ShippedModal, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelOverControls, TakesTheTouchesMeantForTheWheelAndThePedals) {
    GetParam().show(*level);
    frames(1);
    // Stops here if the panel did not open, since the hit checks would then fail for an unrelated
    // reason.
    ASSERT_TRUE(runtime->find_object(GetParam().panel)->active());
    // The hit must be the panel itself. An empty result would mean only that nothing took the
    // touch, not that the panel covers the controls.
    EXPECT_EQ(hit_at(centre_of("Canvas/Controls/WheelGroup/Wheel")), GetParam().panel);
    EXPECT_EQ(hit_at(centre_of("Canvas/Controls/Accelerate")), GetParam().panel);
    EXPECT_EQ(hit_at(centre_of("Canvas/Controls/Brake")), GetParam().panel);
    EXPECT_FALSE(pedal_pressed_by_a_touch());
}

const PanelCase kPanels[] = {
    {"pause", "Canvas/PausePanel", [](game::GamePlayPickDrop& l) { l.OnClickPauseBtn(); }},
    {"fail", "Canvas/LevelFailPanel", [](game::GamePlayPickDrop& l) { l.GameFailFunctionality(); }},
    {"complete", "Canvas/LevelCompletePanel", [](game::GamePlayPickDrop& l) { l.LevelCompleteFunctionality(); }},
};

INSTANTIATE_TEST_SUITE_P(Panels, PanelOverControls, ::testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.name); });

// The active check matters: it shows that the touch is stopped by the panel in front and not
// because the controls were hidden.
TEST_F(ShippedModal, TheControlsStayActiveUnderTheCompletePanelYetTakeNoTouch) {
    level->LevelCompleteFunctionality();
    frames(1);
    EXPECT_TRUE(runtime->find_object("Canvas/Controls")->active()) << "the controller leaves them as they are";
    EXPECT_FALSE(pedal_pressed_by_a_touch());
}

}  // namespace
