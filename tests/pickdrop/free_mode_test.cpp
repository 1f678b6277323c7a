// Free mode: deliveries on the controller's coin counter, the circuit of
// stages with their map markers, the fuel tank and the refuel offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/minimap/MinimapMarker.h"
#include "game/passengers/pickAndDropMainScript.h"
#include "game/pickdrop/FreeMode.h"
#include "tests/pickdrop/PickDropFixture.h"

namespace {

// Pointers to the parts of one stage that the tests inspect. The scene owns the objects, so the
// pointers are valid only as long as that scene is loaded.
struct Stage {
    engine::Object* root = nullptr;
    engine::MinimapMarker* pick_marker = nullptr;  // under child 0
    engine::MinimapMarker* drop_marker = nullptr;  // under child 1
};

// Builds a small free-mode course and keeps pointers to its parts. Deliveries are made by calling
// the controller's LevelCompleteFunctionality, so no passengers or driving are needed.
class FreeModeTest : public pickdroptest::PickDropTest {
protected:
    // A course of `count` stages; the tank starts full and nothing is used unless a test says so.
    void build(int count) {
        // The count is captured by value because the hook runs later, inside play_free_mode(), and
        // may outlive this call.
        extra = [this, count](engine::Scene& scene, pickdroptest::LevelScene& level) {
            // The hook fills the list each time it runs, so pointers from an earlier scene must go
            // first.
            stages.clear();
            auto* course = level.free_course->add<game::FreeMode>();
            mode = course;
            // With no fuel use, tests about stages can run for any time without the tank ending
            // the game. Fuel tests set their own rate after the build.
            course->petrolDecrement = 0.0f;
            engine::Object* gauge = scene.create_object("Gauge", level.free_course);
            bar = gauge->add<engine::Image>();
            course->petrolBar = bar;
            panel = scene.create_object("RefillPanel", level.free_course);
            panel->set_active(false);
            course->refillPanel = panel->ref();
            for (int i = 0; i < count; ++i) {
                Stage st;
                st.root = scene.create_object("Stage" + std::to_string(i), level.free_course);
                // Every stage starts hidden, so the one found active after the start was switched
                // on by the course itself.
                st.root->set_active(false);
                // Pick must be created before Drop, because the markers are told apart by child
                // position: 0 for pick, 1 for drop.
                engine::Object* pick = scene.create_object("Pick", st.root);
                st.pick_marker = scene.create_object("Marker", pick)->add<engine::MinimapMarker>();
                st.pick_marker->isActive = false;
                engine::Object* drop = scene.create_object("Drop", st.root);
                st.drop_marker = scene.create_object("Marker", drop)->add<engine::MinimapMarker>();
                st.drop_marker->isActive = false;
                course->levels.push_back(st.root->ref());
                stages.push_back(st);
            }
            // The script on the bus handles the car wash trigger, which the refuel test uses to
            // open the offer.
            bus_script = level.bus(0)->add<game::pickAndDropMainScript>();
        };
        play_free_mode();
    }
    // Returns all flags at once, so one comparison proves both that the right stage is on and that
    // the others are off.
    std::vector<bool> active_stages() const {
        std::vector<bool> out;
        for (const Stage& st : stages) out.push_back(st.root->active());
        return out;
    }

    game::FreeMode* mode = nullptr;
    engine::Image* bar = nullptr;
    engine::Object* panel = nullptr;
    game::pickAndDropMainScript* bus_script = nullptr;
    std::vector<Stage> stages;
};

TEST_F(FreeModeTest, StartsAtTheFirstStage) {
    build(3);
    EXPECT_EQ(mode->firstLevel, 0);
    EXPECT_FALSE(mode->isGameOver);
    EXPECT_EQ(active_stages(), (std::vector<bool>{true, false, false}));
}

TEST_F(FreeModeTest, EachDeliveryPaysFiveHundredAndMovesToTheNextStage) {
    build(3);
    // Both markers of the old stage are switched on first. They start off, so without this the
    // checks that the delivery turns them off would prove nothing.
    stages[0].pick_marker->isActive = true;
    stages[0].drop_marker->isActive = true;

    controller().LevelCompleteFunctionality();
    EXPECT_EQ(controller().freeModeCoins, 500);
    EXPECT_EQ(s.coins->text, "500");
    EXPECT_FALSE(controller().gameOver) << "the free-mode game goes on";
    EXPECT_EQ(runtime->time_scale(), 1.0f);
    EXPECT_FALSE(s.complete_panel->active());
    EXPECT_EQ(active_stages(), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(stages[0].pick_marker->isActive);
    EXPECT_FALSE(stages[0].drop_marker->isActive);
    EXPECT_TRUE(stages[1].pick_marker->isActive) << "the first marker of the new stage is shown";
    EXPECT_FALSE(stages[1].drop_marker->isActive);
    EXPECT_EQ(store->get_int(game::keys::rewarded_coins), 0) << "paid in only when the game ends";
}

// One course length and the stage index expected after each delivery, starting from stage 0.
struct OrderCase {
    int stages;
    std::vector<int> order;  // firstLevel after each delivery
};

// Adds the parameter to the free-mode fixture, so each course length gets a freshly built scene.
class StageOrder : public FreeModeTest, public ::testing::WithParamInterface<OrderCase> {};

// After the last stage the index wraps to 0. With three stages, four deliveries give 1, 2, 0, 1.
// With one stage the same stage is both left and entered, so it must end up active.
TEST_P(StageOrder, FollowsTheArrayAndStartsAgain) {
    build(GetParam().stages);
    for (int expected : GetParam().order) {
        controller().LevelCompleteFunctionality();
        EXPECT_EQ(mode->firstLevel, expected);
        for (int i = 0; i < GetParam().stages; ++i)
            EXPECT_EQ(stages[static_cast<std::size_t>(i)].root->active(), i == expected) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Courses, StageOrder,
                         ::testing::Values(OrderCase{3, {1, 2, 0, 1}}, OrderCase{1, {0, 0, 0}},
                                           OrderCase{2, {1, 0, 1}}));

TEST_F(FreeModeTest, RunningOutOfFuelFailsOnceAndPaysTheDeliveriesIn) {
    store->set_int(game::keys::rewarded_coins, 300);
    build(3);
    // Four deliveries at 500 give 2000, and 300 + 2000 = 2300 is the balance after the fail. On
    // three stages the index runs 1, 2, 0, 1, which is why it must still be 1 at the end.
    for (int i = 0; i < 4; ++i) controller().LevelCompleteFunctionality();
    // One unit at 2 per second lasts 0.5 s. At 0.4 s there is 0.2 left, and at 0.6 s the tank has
    // run out.
    mode->petroltank = 1.0f;
    mode->petrolDecrement = 2.0f;
    seconds(0.4);
    EXPECT_FALSE(mode->isGameOver);
    seconds(0.2);
    EXPECT_TRUE(mode->isGameOver);
    EXPECT_TRUE(controller().gameOver);
    EXPECT_TRUE(s.fail_panel->active());
    EXPECT_EQ(store->get_int(game::keys::rewarded_coins), 2300);
    EXPECT_EQ(s.fail_earned->text, "2000");
    EXPECT_EQ(s.fail_balance->text, "2300");
    EXPECT_EQ(runtime->time_scale(), 0.0f);

    // Nothing after the end: neither a second fail nor a late delivery.
    runtime->set_time_scale(1.0f);
    // The tank is still empty while time runs again, so a fail repeated every frame would show up
    // here as a second payment.
    seconds(1.0);
    controller().LevelCompleteFunctionality();
    controller().GameFailFunctionality();
    EXPECT_EQ(controller().freeModeCoins, 2000);
    EXPECT_EQ(store->get_int(game::keys::rewarded_coins), 2300);
    EXPECT_EQ(mode->firstLevel, 1) << "the course did not move on";
}

TEST_F(FreeModeTest, FuelAtExactlyZeroFails) {
    build(1);
    // The fuel rate is 0 in this course, so the tank is exactly zero when it is checked. This pins
    // the limit: zero already counts as empty.
    mode->petroltank = 0.0f;
    frames(1);
    EXPECT_TRUE(mode->isGameOver);
    EXPECT_TRUE(s.fail_panel->active());
}

TEST_F(FreeModeTest, TheGaugeShowsTheFuelAndStaysEmptyBelowZero) {
    build(1);
    // The gauge is the share of a full tank of 100, so 50 gives 0.5. For -20 the plain share would
    // be -0.2, and the gauge must show 0 instead.
    mode->petroltank = 50.0f;
    frames(1);
    EXPECT_FLOAT_EQ(bar->fill_amount, 0.5f);
    mode->petroltank = -20.0f;
    frames(1);
    EXPECT_FLOAT_EQ(bar->fill_amount, 0.0f);
}

TEST_F(FreeModeTest, FuelIsUsedByScaledTimeOnly) {
    build(1);
    mode->petroltank = 80.0f;
    mode->petrolDecrement = 3.0f;
    // Two seconds at 3 per second take 6 from 80 and leave 74. The tolerance covers rounding in
    // the sum over many frames.
    seconds(2.0);
    EXPECT_NEAR(mode->petroltank, 74.0f, 1e-3f);
    controller().OnClickPauseBtn();
    // If the pause did not stop fuel use, these five seconds would take another 15 and leave 59.
    seconds(5.0);
    EXPECT_NEAR(mode->petroltank, 74.0f, 1e-3f);
}

TEST_F(FreeModeTest, RefuellingFillsTheTankAndDecliningKeepsItBothReleaseTheBus) {
    build(1);
    auto* body = s.body(0);
    mode->petroltank = 30.0f;

    // Builds an object with the car wash tag and passes it straight to the trigger. This one call
    // must both freeze the bus and open the offer.
    bus_script->on_trigger_enter(*[&] {
        engine::Object* wash = runtime->scene()->create_object("Wash");
        wash->set_tag(game::tags::carwash);
        return wash;
    }());
    EXPECT_TRUE(body->fully_frozen());
    EXPECT_TRUE(panel->active());

    mode->OnCancleRefill();
    // One position and one rotation axis are sampled here and two others after the refill, so a
    // release that handles a single axis is noticed.
    EXPECT_FALSE(body->freeze_position_x || body->freeze_rotation_y);
    EXPECT_FALSE(panel->active());
    EXPECT_FLOAT_EQ(mode->petroltank, 30.0f);

    // Restores the frozen bus and the open panel by hand, so the refill half does not depend on
    // the trigger working a second time.
    body->freeze_all(true);
    panel->set_active(true);
    // The tank still holds 30 from the declined offer, so reaching 100 shows a fill to the top and
    // not an unchanged value.
    mode->OnRefillFuleTank();
    EXPECT_FALSE(body->freeze_position_z || body->freeze_rotation_x);
    EXPECT_FALSE(panel->active());
    EXPECT_FLOAT_EQ(mode->petroltank, 100.0f);
    EXPECT_EQ(store->get_int(game::keys::rewarded_coins), 0) << "refuelling is free";
}

}  // namespace
