// Boarding from the bus's side: the pick-up contact, the passengers that
// reach the bus, the one-stop and two-stop counts, and the boarding walk.
#include <gtest/gtest.h>

#include <string>

#include "game/pickdrop/FreeMode.h"
#include "tests/passengers/PassengerFixture.h"

namespace {

using passengertest::BusSideTest;

TEST_F(BusSideTest, SceneStartShowsTheLevelAndLeadsToItsPickUpStop) {
    play(7);
    // levelno counts from 0 while play takes the level number from 1, so level 7 is stored as 6.
    EXPECT_EQ(script->levelno, 6);
    EXPECT_FALSE(script->isMultiPickandDrop);
    EXPECT_EQ(script->gamePlayPickDrop.get(), s.controller);
    EXPECT_TRUE(script->dropPasRoutine.valid()) << "created, not started";
    EXPECT_TRUE(at(7).pick_nav->active());
    EXPECT_FALSE(at(7).drop_nav->active());
    EXPECT_FALSE(at(7).finish_nav->active());
    // The scene's list counts from 0, hence level - 1. Comparing the active flag with level == 7
    // also catches a second level left on.
    for (int level = 1; level <= pickdroptest::kLevels; ++level)
        EXPECT_EQ(s.levels[static_cast<std::size_t>(level - 1)]->active(), level == 7);
}

TEST_F(BusSideTest, OneStopBoardingFreezesTheBusAndEndsAtTwoPassengers) {
    play(3);
    engine::Log::clear();
    // Contacts are handed to the script directly, with no physics involved, so the checks that
    // follow see what the call itself did before another frame runs.
    script->on_trigger_enter(*at(3).pick);

    EXPECT_EQ(log_count("you collided"), 1u);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(boarding_view());
    EXPECT_TRUE(script->movePas);
    EXPECT_FALSE(at(3).pick->active());
    EXPECT_FALSE(at(3).pick_nav->active());
    EXPECT_TRUE(at(3).drop_nav->active());
    EXPECT_TRUE(at(3).drop->active());
    EXPECT_EQ(script->pickUpPassengers.size(), 2u);
    EXPECT_TRUE(walking(at(3).waiting[0]));
    EXPECT_TRUE(walking(at(3).waiting[1]));

    engine::Object* first = at(3).waiting[0];
    script->on_trigger_enter(*first);
    // The contact counts the passenger, and the frame lets the removal take effect before the
    // object is looked up by its path.
    frames(1);
    EXPECT_EQ(script->personSitCounter, 1);
    EXPECT_EQ(runtime->find_object("Levels/Level3/Waiting0"), nullptr) << "removed on contact";
    EXPECT_TRUE(frozen()) << "still boarding";
    // The list is already empty although the second passenger is still outside, so the end of a
    // boarding has to come from personSitCounter and not from the size of this list.
    EXPECT_TRUE(script->pickUpPassengers.empty());

    script->on_trigger_enter(*at(3).waiting[1]);
    frames(1);
    EXPECT_EQ(script->personSitCounter, 2);
    EXPECT_FALSE(script->movePas);
    EXPECT_FALSE(any_freeze());
    EXPECT_TRUE(driving_view());
    EXPECT_TRUE(at(3).drop->active());
}

// No pick-up contact comes first, so there is no boarding to join: the passenger is neither
// counted nor removed, even after two frames.
TEST_F(BusSideTest, APassengerTouchingTheBusOutsideABoardingIsIgnored) {
    play(2);
    engine::Object* person = at(2).waiting[0];
    script->on_trigger_enter(*person);
    frames(2);
    EXPECT_EQ(script->personSitCounter, 0);
    EXPECT_NE(runtime->find_object("Levels/Level2/Waiting0"), nullptr);
}

// Both contacts arrive before a frame has run, while the touched object still exists. Counted
// twice, they would reach 2 and end the boarding with the other passenger left outside.
TEST_F(BusSideTest, APassengerThatTouchesTwiceCountsOnce) {
    play(2);
    script->on_trigger_enter(*at(2).pick);
    script->on_trigger_enter(*at(2).waiting[0]);
    script->on_trigger_enter(*at(2).waiting[0]);
    frames(1);
    EXPECT_EQ(script->personSitCounter, 1);
    EXPECT_TRUE(script->movePas);
}

// pick_point_after is the expected pickPoint after touching a stop where nobody waits: 0 on level
// 4, which has one stop, and 1 on level 18, which has two.
struct EmptyStopCase {
    int level;
    int pick_point_after;
};

class EmptyStop : public BusSideTest, public ::testing::WithParamInterface<EmptyStopCase> {};

TEST_P(EmptyStop, WithNoPassengersChangesNothingButATwoStopLevelCountsTheStop) {
    play(GetParam().level);
    // Inactive passengers are not found by the stop, which makes it empty without changing the
    // scene's layout.
    for (engine::Object* p : at(GetParam().level).waiting) p->set_active(false);
    script->on_trigger_enter(*at(GetParam().level).pick);
    EXPECT_EQ(script->pickPoint, GetParam().pick_point_after);
    EXPECT_FALSE(any_freeze());
    EXPECT_TRUE(driving_view());
    EXPECT_FALSE(script->movePas);
    EXPECT_TRUE(at(GetParam().level).pick->active());
    EXPECT_FALSE(at(GetParam().level).drop->active());
}

INSTANTIATE_TEST_SUITE_P(Levels, EmptyStop, ::testing::Values(EmptyStopCase{4, 0}, EmptyStopCase{18, 1}));

struct StopsCase {
    int level;
    bool two_stops;
};

class StopsPerLevel : public BusSideTest, public ::testing::WithParamInterface<StopsCase> {};

// The values sit on both sides of the switch, 15 and 16, and at the two ends of the range, 1 and
// 20.
TEST_P(StopsPerLevel, LevelsSixteenToTwentyHaveTwoStops) {
    play(GetParam().level);
    EXPECT_EQ(script->isMultiPickandDrop, GetParam().two_stops);
}

INSTANTIATE_TEST_SUITE_P(Levels, StopsPerLevel,
                         ::testing::Values(StopsCase{1, false}, StopsCase{15, false}, StopsCase{16, true},
                                           StopsCase{20, true}));

// Goes through a two-stop level in one scene, because pickPoint and personSitCounter carry over
// from stop to stop: pickPoint runs 1, 2 and stays at 2, while the passengers run to 2 and then to
// 4.
TEST_F(BusSideTest, TwoStopLevelBoardsTwoThenFourAndAThirdStopDoesNothing) {
    play(16);
    passengertest::LevelStops& level = at(16);

    // First stop: two board, the bus drives on, no drop-off yet.
    script->on_trigger_enter(*level.pick);
    EXPECT_EQ(script->pickPoint, 1);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(walking(level.waiting[0]));
    EXPECT_TRUE(walking(level.waiting[1]));
    EXPECT_FALSE(walking(level.waiting[2])) << "only the first two found";
    EXPECT_FALSE(level.pick->active());
    EXPECT_TRUE(level.pick_nav->active()) << "the markers stay for the second stop";
    board({level.waiting[0], level.waiting[1]});
    EXPECT_EQ(script->personSitCounter, 2);
    EXPECT_FALSE(script->movePas);
    EXPECT_FALSE(any_freeze());
    EXPECT_TRUE(driving_view());
    EXPECT_FALSE(level.drop->active());

    // Second stop: the count goes on from 2 and ends at 4.
    engine::Object* second_stop = runtime->scene()->create_object("SecondStop");
    // The first stop was switched off on contact, so a new object plays the second one. The tag is
    // enough for the script to take it as a pick-up stop.
    second_stop->set_tag(game::tags::pickup_point);
    script->on_trigger_enter(*second_stop);
    EXPECT_EQ(script->pickPoint, 2);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(boarding_view());
    EXPECT_FALSE(level.pick_nav->active());
    EXPECT_TRUE(level.drop_nav->active());
    EXPECT_TRUE(level.drop->active());
    EXPECT_TRUE(walking(level.waiting[2]));
    EXPECT_TRUE(walking(level.waiting[3]));
    // The third passenger is reported alone to catch the count between the two totals: at 3 the
    // boarding must still be running.
    script->on_trigger_enter(*level.waiting[2]);
    frames(1);
    EXPECT_TRUE(script->movePas) << "three is not yet four";
    board({level.waiting[3]});
    EXPECT_EQ(script->personSitCounter, 4);
    EXPECT_FALSE(script->movePas);
    EXPECT_FALSE(any_freeze());
    EXPECT_TRUE(driving_view());

    // A third stop contact, even with someone waiting there.
    engine::Object* extra_person = runtime->scene()->create_object("Straggler");
    extra_person->set_tag(game::tags::passenger);
    // The walker starts disabled, as a boarding would enable it. That it is still disabled below
    // shows that the third contact did not start one.
    extra_person->add<game::PickUpPassenger>()->set_enabled(false);
    script->on_trigger_enter(*second_stop);
    EXPECT_EQ(script->pickPoint, 2);
    EXPECT_FALSE(any_freeze());
    EXPECT_TRUE(driving_view());
    EXPECT_FALSE(script->movePas);
    EXPECT_FALSE(extra_person->get<game::PickUpPassenger>()->enabled());
    EXPECT_TRUE(level.drop->active());
}

TEST_F(BusSideTest, AFailObjectFailsTheLevelEvenDuringBoarding) {
    play(5);
    script->on_trigger_enter(*at(5).pick);
    engine::Object* wall = runtime->scene()->create_object("Wall");
    wall->set_tag(game::tags::fail_point);
    engine::Object* kerb = runtime->scene()->create_object("Kerb");
    // The kerb carries no fail tag, so hitting it must leave the level running. The wall then
    // fails it although a boarding is under way.
    script->on_collision_enter(*kerb);
    EXPECT_FALSE(controller().gameOver);
    script->on_collision_enter(*wall);
    EXPECT_TRUE(controller().gameOver);
    EXPECT_TRUE(s.fail_panel->active());
}

TEST_F(BusSideTest, TheFirstBoardingPassengerWalksThePointsInOrderAndStaysAtTheLast) {
    play(1);
    script->on_trigger_enter(*at(1).pick);
    engine::Object* first = at(1).waiting[0];
    // From (1, 0, 0) to the first point (1, 0, 1) at 5 × 0.1 units a second.
    seconds(1.0);
    EXPECT_NEAR(first->position().z, 0.5f, 0.02f);
    EXPECT_NEAR(first->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(first->yaw(), 0.0f, 1e-3f) << "turned to face the point";
    EXPECT_EQ(script->pass1j, 0);
    // Clearing the log here keeps earlier lines out of the count of "1" below.
    engine::Log::clear();
    // One unit at 0.5 a second takes 2 s. After 1.0 s the index is still 0, and after 2.2 s in
    // total the first point is passed and the index is 1.
    seconds(1.2);
    EXPECT_EQ(script->pass1j, 1);
    std::size_t logged = 0;
    // The whole text must equal "1", so longer lines that merely contain the digit do not count.
    for (const auto& line : engine::Log::lines()) logged += line.text == "1" ? 1 : 0;
    EXPECT_EQ(logged, 1u) << "the new index is logged";
    seconds(6.0);
    EXPECT_EQ(script->pass1j, 2) << "never past the last point";
    EXPECT_LT(glm::distance(first->position(), points[2]->position()), 0.1f);
    const engine::Vec3 resting = first->position();
    seconds(1.0);
    EXPECT_EQ(first->position(), resting);
    // The second passenger walks the same way on its own index.
    EXPECT_EQ(script->pass2j, 2);
}

TEST_F(BusSideTest, WithAFreeModeReferenceTheLevelPassengersDoNotMove) {
    // The hook is set before play, so the reference is in place when the scene runs. The contact
    // then happens as usual, but two seconds later the passenger stands exactly at its start.
    more = [this](engine::Scene&, pickdroptest::LevelScene& level) {
        script->freeMode = level.free_course->add<game::FreeMode>();
    };
    play(1);
    script->on_trigger_enter(*at(1).pick);
    seconds(2.0);
    EXPECT_EQ(at(1).waiting[0]->position(), engine::Vec3(1.0f, 0.0f, 0.0f));
}

}  // namespace
