// The finish point's 3-second completion, and the two brake helpers.
#include <gtest/gtest.h>

#include "engine/vehicle/OnScreenButton.h"
#include "game/pickdrop/BusPickDropBrakeActivatorDeActivator.h"
#include "game/pickdrop/CarBrakeHandler.h"
#include "game/pickdrop/FinishPointPickDropScript.h"
#include "tests/pickdrop/PickDropFixture.h"

namespace {

// Fixture that puts a finish point into the level. Tests call on_trigger_enter themselves instead
// of driving the bus into it, so each test decides exactly when the entry happens and what enters.
class FinishPointTest : public pickdroptest::PickDropTest {
protected:
    // Stores the scene hook first and calls play() last, because the hook runs while play() builds
    // the scene. The member pointers are null until then, so a test must call this before using
    // them.
    void play_with_finish(int level) {
        extra = [this](engine::Scene& scene, pickdroptest::LevelScene& level_scene) {
            // The collider is a child of bus 0 and carries the player tag itself. The tests then
            // check the body of the bus, so they also cover an entry by a part of the bus.
            collider = scene.create_object("Collider", level_scene.bus(0));
            collider->set_tag(game::tags::player);
            progress = scene.create_object("ParkingProgress");
            progress->set_active(false);
            engine::Object* point = scene.create_object("FinishPoint");
            finish = point->add<game::FinishPointPickDropScript>();
            finish->parkingProgress = progress->ref();
            finish->counterDisplayManager = level_scene.countdown_object->ref();
            finish->NextBtnForLevelCompletePanel = level_scene.next_btn->ref();
            // A second object with a different tag, used to show that the finish point reacts by
            // tag and not to everything that enters.
            stranger = scene.create_object("Walker");
            stranger->set_tag(game::tags::passenger);
        };
        // A balance other than zero tells a correct payment from an overwrite or a double one: one
        // reward gives 50 + 1000 = 1050, two would give 2050.
        store->set_int(game::keys::rewarded_coins, 50);
        play(level);
    }

    engine::Object* collider = nullptr;
    engine::Object* progress = nullptr;
    engine::Object* stranger = nullptr;
    game::FinishPointPickDropScript* finish = nullptr;
};

TEST_F(FinishPointTest, TheBusEnteringStopsItAndCompletesTheLevelThreeSecondsLater) {
    play_with_finish(4);
    // The fixture never assigns Bus, so the script must have found the bus in play by itself. The
    // later checks on body 0 rely on this.
    ASSERT_EQ(finish->Bus.get(), s.bus(0));
    // Drops what scene start-up logged, so the count below covers the entry alone.
    engine::Log::clear();

    finish->on_trigger_enter(*collider);
    EXPECT_EQ(log_count("In On Trigger Enter"), 1u);
    EXPECT_TRUE(s.body(0)->kinematic);
    EXPECT_FALSE(s.countdown_object->active()) << "the countdown stops";
    EXPECT_TRUE(progress->active());

    // The checks sit on both sides of the limit, at 2.9 s and at 3.1 s. Testing at exactly 3.0 s
    // would depend on how the frame steps add up.
    seconds(2.9);
    EXPECT_FALSE(controller().gameOver);
    EXPECT_EQ(store->get_int(game::keys::rewarded_coins), 50);
    seconds(0.2);
    EXPECT_TRUE(controller().gameOver);
    EXPECT_TRUE(s.complete_panel->active());
    EXPECT_EQ(store->get_int(game::keys::rewarded_coins), 1050);
    EXPECT_EQ(store->get_int(game::keys::level_unlock(5)), 1);
    EXPECT_TRUE(s.next_btn->active());
}

// Level 10 is a special case at a finish point. It is not the last level, yet neither the usual
// next button nor the one used after level 20 may show.
TEST_F(FinishPointTest, AfterLevelTenTheNextLevelButtonIsHidden) {
    play_with_finish(10);
    finish->on_trigger_enter(*collider);
    seconds(3.1);
    EXPECT_TRUE(s.complete_panel->active());
    EXPECT_FALSE(s.next_btn->active());
    EXPECT_FALSE(s.new_next_btn->active());
}

TEST_F(FinishPointTest, OtherCollidersChangeNothing) {
    play_with_finish(2);
    engine::Log::clear();
    finish->on_trigger_enter(*stranger);
    // Four seconds is longer than the 3-second wait, so a wait started by mistake would have
    // completed the level by now.
    seconds(4.0);
    EXPECT_FALSE(s.body(0)->kinematic);
    EXPECT_TRUE(s.countdown_object->active());
    EXPECT_FALSE(progress->active());
    EXPECT_FALSE(controller().gameOver);
    EXPECT_EQ(log_count("In On Trigger Enter"), 0u);
}

TEST_F(FinishPointTest, ASecondEntryDuringTheWaitDoesNotPayTwice) {
    play_with_finish(3);
    finish->on_trigger_enter(*collider);
    seconds(1.0);
    // The second entry comes at 1.0 s, through the bus object instead of its collider. The first
    // wait ends at 3.0 s, inside the 2.1 s that follow; a second wait from this entry would end at
    // 4.0 s.
    finish->on_trigger_enter(*s.bus(0));
    seconds(2.1);
    ASSERT_TRUE(controller().gameOver);
    // Time runs again, so the second wait ends too.
    runtime->set_time_scale(1.0f);
    // Takes the clock to 5.1 s, past the end of a possible second wait. The balance must still be
    // 1050 and not 2050.
    seconds(2.0);
    EXPECT_EQ(store->get_int(game::keys::rewarded_coins), 1050);
}

TEST_F(FinishPointTest, PausingHoldsTheWaitAndResumingLetsTheBusMoveUntilItEnds) {
    play_with_finish(6);
    finish->on_trigger_enter(*collider);
    seconds(1.0);
    controller().OnClickPauseBtn();
    // These ten seconds pass at time scale 0 and must not count. The wait stands at 1.0 s, reaches
    // 2.9 s after the resume and passes 3 s only with the last 0.2 s.
    seconds(10.0);
    EXPECT_FALSE(controller().gameOver);
    controller().OnClickResumeBtn();
    // Resume clears the kinematic flag even though the finish point had set it as well, so the bus
    // is free for the rest of the wait.
    EXPECT_FALSE(s.body(0)->kinematic);
    seconds(1.9);
    EXPECT_FALSE(controller().gameOver);
    seconds(0.2);
    EXPECT_TRUE(controller().gameOver);
}

TEST_F(FinishPointTest, AFailDuringTheWaitMeansTheLevelNeverCompletes) {
    play_with_finish(6);
    finish->on_trigger_enter(*collider);
    seconds(1.0);
    // The fail comes with 1.0 s of the wait used. It ends the level first, so the pending
    // completion may neither show its panel nor add to the 50 coins.
    controller().GameFailFunctionality();
    seconds(10.0);
    EXPECT_FALSE(s.complete_panel->active());
    EXPECT_EQ(store->get_int(game::keys::rewarded_coins), 50);
}

// Holds the objects for both brake helpers. Each test fills only the pointers it needs through its
// own scene hook; the others stay null.
class BrakeTest : public pickdroptest::PickDropTest {
protected:
    engine::Object* release = nullptr;
    engine::OnScreenButton* handbrake = nullptr;
    game::CarBrakeHandler* control = nullptr;
};

TEST_F(BrakeTest, TheBrakeReleaseLetsTheBusGoTheFirstTimeItsObjectIsShown) {
    extra = [this](engine::Scene& scene, pickdroptest::LevelScene& level) {
        release = scene.create_object("BrakeRelease");
        // Hidden before the component is added, so the helper gets no active frame until the test
        // shows the object.
        release->set_active(false);
        release->add<game::BusPickDropBrakeActivatorDeActivator>()->bus = level.bus(0)->ref();
    };
    play(1);
    // The kinematic flag stands for the applied brake here. It is set by hand so that its clearing
    // can only come from the helper.
    s.body(0)->kinematic = true;
    frames(3);
    EXPECT_TRUE(s.body(0)->kinematic) << "nothing happens while its object is hidden";

    release->set_active(true);
    frames(1);
    EXPECT_FALSE(s.body(0)->kinematic);

    // Brakes the bus again and repeats the hide and show. The helper has already done its one
    // release, so this time the flag must survive.
    s.body(0)->kinematic = true;
    release->set_active(false);
    frames(1);
    release->set_active(true);
    frames(2);
    EXPECT_TRUE(s.body(0)->kinematic) << "only once per lifetime";
}

TEST_F(BrakeTest, TheBrakeControlReleasesTheHandbrakeWhileHeldAndAppliesItWhenLifted) {
    extra = [this](engine::Scene& scene, pickdroptest::LevelScene&) {
        handbrake = scene.create_object("Handbrake")->add<engine::OnScreenButton>();
        // Starts with the handbrake applied, which is what pressed means here. Otherwise the first
        // touch would have nothing to release.
        handbrake->pressed = true;
        control = scene.create_object("BrakeControl")->add<game::CarBrakeHandler>();
        control->handBrake = handbrake->object().ref();
    };
    play(1);
    // An empty event is enough, since the expected results depend only on the order of down and
    // up.
    const engine::PointerEvent touch{};
    control->on_pointer_down(touch);
    EXPECT_FALSE(handbrake->pressed);
    // Holding the touch for a few frames must not bring the handbrake back; only the lift does.
    frames(2);
    EXPECT_FALSE(handbrake->pressed);
    control->on_pointer_up(touch);
    EXPECT_TRUE(handbrake->pressed);
    frames(30);
    EXPECT_TRUE(handbrake->pressed) << "stays applied until the next touch";
    control->on_pointer_down(touch);
    EXPECT_FALSE(handbrake->pressed);
}

}  // namespace
