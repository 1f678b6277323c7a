// The drop-off from the bus's side: the timeline from the stop contact to
// the completed level, the alighting passengers, and the free-mode cycle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/minimap/MinimapMarker.h"
#include "game/passengers/pickPassengerGenerator.h"
#include "game/pickdrop/FreeMode.h"
#include "tests/passengers/PassengerFixture.h"

namespace {

using passengertest::BusSideTest;

// One row of the timeline: the level, how many passengers step out there, and when the bus is let
// go, in seconds after the stop contact.
struct DropCase {
    int level;
    std::size_t alighting;
    double release_at;
};

class DropOffTimeline : public BusSideTest, public ::testing::WithParamInterface<DropCase> {
protected:
    double now = 0.0;
    // Runs the scene up to `t` seconds after the bus entered the stop.
    void until(double t) {
        // t is counted from the contact and not from the last call, so just the difference is run:
        // until(1.95) followed by until(2.05) runs 0.1 s. The times must therefore rise from call
        // to call, and time run by other means would not be counted in now.
        seconds(t - now);
        now = t;
    }
};

TEST_P(DropOffTimeline, HoldsTheBusLetsThePassengersOutAndCompletesAtFourSeconds) {
    const DropCase& c = GetParam();
    // A balance of 10 beforehand shows that the reward is added and does not replace what was
    // there: 10 + 1000 gives the 1010 checked below.
    store->set_int(game::keys::rewarded_coins, 10);
    play(c.level);
    engine::Log::clear();

    script->on_trigger_enter(*at(c.level).drop);
    EXPECT_EQ(log_count("up are here now"), 1u);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(boarding_view());
    EXPECT_FALSE(s.vdx->active()) << "the driving controls are hidden";
    EXPECT_FALSE(at(c.level).drop_nav->active());

    // Events are caught between a check shortly before and one shortly after. Here the first
    // passenger must appear between 1.95 and 2.05 s.
    until(1.95);
    EXPECT_TRUE(spawned_alighting().empty());
    until(2.05);
    ASSERT_EQ(spawned_alighting().size(), 1u);
    engine::Object* first = spawned_alighting()[0];
    EXPECT_EQ(script->pass1.get(), first);
    EXPECT_NEAR(glm::distance(first->position(), points[1]->position()), 0.0f, 0.05f) << "at the door";
    until(2.25);
    EXPECT_EQ(spawned_alighting().size(), 2u);
    // The distance to the station is compared with that of the door point where the passenger
    // appeared; a smaller one means it is on its way.
    EXPECT_LT(glm::distance(first->position(), at(c.level).station->position()),
              glm::distance(points[1]->position(), at(c.level).station->position()))
        << "walking to the drop station";

    // The release depends on the number of passengers, 2.6 s for two and 2.95 s for four, while
    // completion below comes at 4 s in both rows.
    until(c.release_at - 0.05);
    EXPECT_TRUE(frozen());
    until(c.release_at + 0.05);
    EXPECT_EQ(spawned_alighting().size(), c.alighting);
    EXPECT_FALSE(any_freeze());
    EXPECT_TRUE(driving_view());
    EXPECT_FALSE(script->moveDropPass);

    until(3.95);
    EXPECT_FALSE(controller().gameOver);
    EXPECT_FALSE(s.vdx->active());
    until(4.05);
    EXPECT_EQ(log_count("wait is over"), 1u);
    EXPECT_TRUE(s.vdx->active());
    EXPECT_TRUE(controller().gameOver);
    EXPECT_TRUE(s.complete_panel->active());
    EXPECT_EQ(store->get_int(game::keys::rewarded_coins), 1010);
    EXPECT_EQ(store->get_int(game::keys::level_unlock(c.level + 1)), 1);

    // The panel stops time; once it runs again the passengers go 4 s after the release.
    runtime->set_time_scale(1.0f);
    until(c.release_at + 3.9);
    EXPECT_EQ(spawned_alighting().size(), c.alighting);
    until(c.release_at + 4.1);
    EXPECT_TRUE(spawned_alighting().empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, DropOffTimeline, ::testing::Values(DropCase{3, 2, 2.6}, DropCase{17, 4, 2.95}),
                         [](const ::testing::TestParamInfo<DropCase>& info) {
                             // Names the cases Level3 and Level17 instead of by index; a test name
                             // may hold only letters, digits and underscores.
                             return "Level" + std::to_string(info.param.level);
                         });

TEST_F(BusSideTest, OnlyTheFirstTwoAlightingPassengersWalk) {
    play(18);
    script->on_trigger_enter(*at(18).drop);
    // At 2.8 s the four passengers of a two-stop level are out, and the 0.1 s below ends before a
    // four-passenger release at 2.95 s.
    seconds(2.8);
    ASSERT_TRUE(script->pass3 && script->pass4);
    const engine::Vec3 third = script->pass3->position();
    seconds(0.1);
    // Exact equality is meant: the third passenger must not have moved at all.
    EXPECT_EQ(script->pass3->position(), third);
}

// Unlike the timeline tests, this one reaches the drop-off through a boarding, which has to switch
// the stop on by itself. Nothing was stored before, so the reward alone gives 1000.
TEST_F(BusSideTest, AFullLevelFromPickUpToCompletion) {
    play(9);
    script->on_trigger_enter(*at(9).pick);
    board(at(9).waiting);
    ASSERT_TRUE(at(9).drop->active());
    script->on_trigger_enter(*at(9).drop);
    EXPECT_FALSE(at(9).drop->active()) << "a stop is used once";
    seconds(4.1);
    EXPECT_TRUE(controller().gameOver);
    EXPECT_EQ(store->get_int(game::keys::rewarded_coins), 1000);
    EXPECT_EQ(store->get_int(game::keys::level_unlock(10)), 1);
}

// Free mode: the course with two stages, each with a pick-up and a drop-off
// stop carrying a map marker, and the spawner of the next waiting pair.
class FreeModeBusTest : public BusSideTest {
protected:
    void SetUp() override {
        BusSideTest::SetUp();
        // The lambda runs while the scene is being built, so course, the markers and the object
        // lists are filled only after play_free_mode has been called.
        more = [this](engine::Scene& scene, pickdroptest::LevelScene& level) {
            course = level.free_course->add<game::FreeMode>();
            course->petrolDecrement = 0.0f;
            script->freeMode = course;
            for (int i = 0; i < 2; ++i) {
                engine::Object* stage = scene.create_object("Stage" + std::to_string(i), level.free_course);
                // The stage and its drop-off stop both start switched off, so a drop-off found
                // active later was opened by the game.
                stage->set_active(false);
                engine::Object* pick = scene.create_object("Pick", stage);
                pick->set_tag(game::tags::pickup_point);
                pick_markers.push_back(pick->add<engine::MinimapMarker>());
                engine::Object* drop = scene.create_object("Drop", stage);
                drop->set_tag(game::tags::drop_point);
                drop->set_active(false);
                drop_markers.push_back(drop->add<engine::MinimapMarker>());
                course->levels.push_back(stage->ref());
                // Stage and drop-off go into their lists in the same round, so index i means the
                // same stage in levels and dropPoints.
                script->dropPoints.push_back(drop->ref());
                picks.push_back(pick);
                drops.push_back(drop);
            }
            for (int w = 0; w < 2; ++w) {
                engine::Object* person = scene.create_object("Waiting" + std::to_string(w), level.free_course);
                person->set_tag(game::tags::passenger);
                person->add<game::PickUpPassenger>()->set_enabled(false);
                waiting.push_back(person);
            }
            auto* spawner = scene.create_object("Spawner")->add<game::pickPassengerGenerator>();
            spawner->p1 = scene.create_object("Spot1")->ref();
            spawner->p2 = scene.create_object("Spot2")->ref();
            // Both templates share one counter, so a single spawned pair raises copies to 2.
            spawner->passengers.push_back(passengertest::tagged_template("Next", game::tags::passenger, copies));
            spawner->passengers.push_back(passengertest::tagged_template("Next", game::tags::passenger, copies));
        };
    }

    game::FreeMode* course = nullptr;
    std::vector<engine::MinimapMarker*> pick_markers, drop_markers;
    std::vector<engine::Object*> picks, drops, waiting;
    std::shared_ptr<int> copies = std::make_shared<int>(0);
};

TEST_F(FreeModeBusTest, ADeliveryPicksUpTwoOpensTheStagesDropOffAndPaysAtTheEnd) {
    play_free_mode();
    EXPECT_EQ(script->levelno, 0);
    EXPECT_FALSE(script->isMultiPickandDrop);

    script->on_trigger_enter(*picks[0]);
    EXPECT_FALSE(pick_markers[0]->isActive) << "the stop leaves the map";
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(walking(waiting[0]));
    EXPECT_TRUE(walking(waiting[1]));
    board(waiting);
    EXPECT_FALSE(script->movePas);
    EXPECT_FALSE(any_freeze());
    EXPECT_TRUE(drops[0]->active());
    // The reset of the passenger count is seen after one more frame, not straight after the last
    // passenger has boarded.
    frames(1);
    EXPECT_EQ(script->personSitCounter, 0) << "counted again from zero at the next stop";

    script->on_trigger_enter(*drops[0]);
    EXPECT_FALSE(drop_markers[0]->isActive);
    EXPECT_EQ(*copies, 2) << "the next pair is waiting";
    seconds(4.1);
    // A free-mode delivery pays into freeModeCoins and leaves the stored coins at 0. It also does
    // not end the game, and firstLevel moves from the first stage to index 1.
    EXPECT_EQ(controller().freeModeCoins, 500);
    EXPECT_FALSE(controller().gameOver);
    EXPECT_EQ(course->firstLevel, 1);
    EXPECT_EQ(store->get_int(game::keys::rewarded_coins), 0);
}

// The same tag fails a level when no free mode is running; here the contact must change nothing.
TEST_F(FreeModeBusTest, FailObjectsAreIgnored) {
    play_free_mode();
    engine::Object* wall = runtime->scene()->create_object("Wall");
    wall->set_tag(game::tags::fail_point);
    script->on_collision_enter(*wall);
    EXPECT_FALSE(controller().gameOver);
    EXPECT_FALSE(s.fail_panel->active());
}

TEST_F(FreeModeBusTest, TheCarWashHoldsTheBusUntilTheOfferIsAnswered) {
    // base takes a copy of the earlier hook before extra is overwritten. Calling extra from inside
    // the new hook would call itself without end, and dropping the call would lose the course. It
    // must run first, because course is null until then.
    extra = [this, base = extra](engine::Scene& scene, pickdroptest::LevelScene& level) {
        base(scene, level);
        engine::Object* panel = scene.create_object("Refill", level.free_course);
        panel->set_active(false);
        course->refillPanel = panel->ref();
    };
    play_free_mode();
    engine::Object* wash = runtime->scene()->create_object("Wash");
    wash->set_tag(game::tags::carwash);
    script->on_trigger_enter(*wash);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(course->refillPanel->active());
    // Answers the offer by calling its handler directly; the freeze must end in that same call,
    // with no frame in between.
    course->OnRefillFuleTank();
    EXPECT_FALSE(any_freeze());
}

}  // namespace
