/*
 * Checks a goal marker that moves to the stop to be served next, and scripts that turn wheels and
 * scenery. The goal tests start from a scene with the first pick-up shown, switch stops or map
 * icons on and off, run a frame, and read the marker's position and goal. The scenery tests
 * measure how far an object has turned from identity, which separates turning by frame count from
 * turning by game time: only the latter stops when the time scale is zero.
 */
#include <cmath>

#include "engine/minimap/MinimapMarker.h"
#include "game/navigation/GoalMarker.h"
#include "game/navigation/QuestMarker.h"
#include "game/pickdrop/FinishPointPickDropScript.h"
#include "game/scenery/TrafictyreRotate.h"
#include "game/scenery/roa.h"
#include "game/scenery/rot.h"
#include "tests/town_life/TownLifeFixture.h"

namespace {

using namespace townlife;

// Two pick-up stops, a drop-off stop and a finish point, switched on and
// off as a level's controllers do, and the goal marker following them.
class GoalMarkerTest : public TownLifeTest {
protected:
    void SetUp() override {
        TownLifeTest::SetUp();
        start([&](engine::Scene& s) {
            first = stop(s, "PickUp1", game::tags::pickup_point, {10, 0, 0}, true);
            second = stop(s, "PickUp2", game::tags::pickup_point, {20, 0, 0}, false);
            drop = stop(s, "DropOff", game::tags::drop_point, {30, 0, 0}, false);
            finish = s.create_object("Finish");
            finish->set_position({40, 0, 5});
            finish->set_active(false);
            // The finish point gets no tag or map icon here; this script is what sets it apart
            // from the stops.
            finish->add<game::FinishPointPickDropScript>();
            Object* m = s.create_object("GoalMarker");
            m->add<game::QuestMarker>();
            marker = m->add<game::GoalMarker>();
        });
        // Puts the marker on PickUp1 before a test begins; the test with no goal left relies on
        // this position.
        frames(1);
    }
    static Object* stop(engine::Scene& s, const std::string& name, const char* tag, const Vec3& at, bool shown) {
        Object* o = s.create_object(name);
        o->set_tag(tag);
        o->set_position(at);
        o->set_active(shown);
        // The minimap marker sits on a child, and its isActive flag can mark a stop as served
        // while the stop itself stays active.
        s.create_object("MapIcon", o)->add<engine::MinimapMarker>();
        return o;
    }
    Vec3 at() const { return marker->object().position(); }

    Object *first = nullptr, *second = nullptr, *drop = nullptr, *finish = nullptr;
    game::GoalMarker* marker = nullptr;
};

TEST_F(GoalMarkerTest, MovesFromStopToStopAsTheLevelGoesOn) {
    struct Step {
        Object* hide;
        Object* show;
        Vec3 want;
        const char* goal;
    };
    const Step steps[] = {
        {nullptr, nullptr, {10, 0, 0}, "PickUp1"},
        {first, second, {20, 0, 0}, "PickUp2"},
        {second, drop, {30, 0, 0}, "DropOff"},
        {drop, finish, {40, 0, 5}, "Finish"},
    };
    for (const Step& step : steps) {
        // Both switches come before the frame, so the marker sees one active goal at a time. The
        // first row changes nothing and checks the state from SetUp().
        if (step.hide) step.hide->set_active(false);
        if (step.show) step.show->set_active(true);
        frames(1);
        EXPECT_EQ(at(), step.want) << step.goal;
        // The goal is a path from the scene's root, which for these parentless objects is just the
        // name.
        EXPECT_EQ(marker->goal.value, step.goal);
    }
}

// In the town the drop-off stop stays out while its passengers walk away and
// the finish point shows: the finish point is the goal then.
TEST_F(GoalMarkerTest, TheFinishPointOnceShownWinsOverTheDropOffStopStillOut) {
    first->set_active(false);
    drop->set_active(true);
    frames(1);
    ASSERT_EQ(marker->goal.value, "DropOff");
    finish->set_active(true);
    frames(1);
    EXPECT_EQ(marker->goal.value, "Finish");
    EXPECT_EQ(at(), Vec3(40, 0, 5));
}

TEST_F(GoalMarkerTest, AStopWhoseMapIconIsOffIsServedAsInFreeMode) {
    drop->set_active(true);  // free mode: both stops of the delivery are out
    frames(1);
    ASSERT_EQ(marker->goal.value, "PickUp1");
    first->find_child("MapIcon")->get<engine::MinimapMarker>()->isActive = false;
    frames(1);
    EXPECT_EQ(marker->goal.value, "DropOff");
    EXPECT_EQ(at(), Vec3(30, 0, 0));
}

TEST_F(GoalMarkerTest, WithNoGoalLeftItStaysWhereItWas) {
    first->set_active(false);
    frames(1);
    // The goal is cleared while the position keeps its last value, so the position alone can't
    // tell whether a goal exists.
    EXPECT_EQ(marker->goal.value, "");
    EXPECT_EQ(at(), Vec3(10, 0, 0));
}

// The angle in degrees between two rotations.
float degrees_between(const engine::Quat& a, const engine::Quat& b) {
    // q and -q are the same rotation, hence abs; min keeps rounding above 1 from making acos
    // return NaN. A 30 degree turn gives a dot of cos 15 = 0.966, and twice 15 is 30. The result
    // is unsigned and at most 180.
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

class SceneryTest : public TownLifeTest {
protected:
    void SetUp() override {
        TownLifeTest::SetUp();
        start([&](engine::Scene& s) {
            Object* c = s.create_object("Car");
            for (const char* name : {"FL", "FR", "RR", "RL"}) s.create_object(name, c);
            auto* tyres = c->add<game::TrafictyreRotate>();
            tyres->Wfl2 = c->find_child("FL")->ref();
            tyres->Wfr2 = c->find_child("FR")->ref();
            tyres->Wrr2 = c->find_child("RR")->ref();
            // This leaves RL unreferenced, as the wheel that must not turn.
            tyres->Wrl2 = c->find_child("FL")->ref();  // named twice
            fan = s.create_object("Fan");
            fan->add<game::rot>();
            sign = s.create_object("Sign");
            sign->add<game::roa>();
            car_obj = c;
        });
    }
    float wheel(const char* name) const {
        return degrees_between(car_obj->find_child(name)->local_rotation(), engine::identity_rotation());
    }
    Object *car_obj = nullptr, *fan = nullptr, *sign = nullptr;
};

TEST_F(SceneryTest, WheelsTurnADegreeAFrameAtAnyFrameRateAndWhilePaused) {
    frames(30, 1.0 / 30.0);  // one second at 30 frames a second
    EXPECT_NEAR(wheel("FR"), 30.0f, 0.01f);
    EXPECT_NEAR(wheel("FL"), 60.0f, 0.01f) << "a wheel named twice turns twice";
    EXPECT_NEAR(wheel("RL"), 0.0f, 0.01f) << "a wheel nobody names stays";
    runtime->set_time_scale(0.0f);
    // Ten more frames at time scale 0 still add 10 degrees to the 30.
    frames(10);
    EXPECT_NEAR(wheel("FR"), 40.0f, 0.01f);
    // About the wheel's own x axis.
    const Vec3 axis = glm::axis(car_obj->find_child("RR")->local_rotation());
    // The axis can come out as +x or -x depending on the direction of the turn, so only its size
    // is checked.
    EXPECT_NEAR(std::abs(axis.x), 1.0f, 1e-4f);
}

TEST_F(SceneryTest, SpinningSceneryTurnsBySecondsOfGameTimeAboutItsOwnAxis) {
    frames(60);
    EXPECT_NEAR(degrees_between(fan->local_rotation(), engine::identity_rotation()), 40.0f, 0.05f);
    EXPECT_NEAR(degrees_between(sign->local_rotation(), engine::identity_rotation()), 10.0f, 0.05f);
    EXPECT_NEAR(std::abs(glm::axis(fan->local_rotation()).z), 1.0f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::axis(sign->local_rotation()).y), 1.0f, 1e-4f);
    // Compared exactly below: with no game time passing, these rotations must not change at all,
    // unlike the wheels'.
    const engine::Quat fan_then = fan->local_rotation(), sign_then = sign->local_rotation();
    runtime->set_time_scale(0.0f);
    frames(30);
    EXPECT_EQ(fan->local_rotation(), fan_then);
    EXPECT_EQ(sign->local_rotation(), sign_then);
}

}  // namespace
