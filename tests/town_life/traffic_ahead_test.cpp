/*
 * Puts a standing bus and one or more things of the town into a small scene and checks what
 * game::traffic_ahead reports: a speed limit, the name of what causes it, and whether that thing
 * is held. The first test goes through a table, where look() starts a fresh scene for every row,
 * runs one frame and then asks. The second stays in one running scene and hands the same
 * TrafficLists to each query, so a stale entry in the lists would show up as a wrong name. In
 * both, the asker is an Ai_Movement put on the bus after the first frame.
 */
#include "engine/physics/Physics.h"
#include "game/pickdrop/TrafficAhead.h"
#include "game/traffic/Ai_Movement.h"
#include "game/traffic/TrafficLightStop.h"
#include "game/traffic/TrafficLightsControl.h"
#include "game/traffic/wayrocontroller.h"
#include "tests/town_life/TownLifeFixture.h"

namespace {

using namespace townlife;

// The bus at the origin facing +z, and one thing of the town placed around it.
class TrafficAheadTest : public TownLifeTest {
protected:
    // held_car differs from car only in its controller's move flag being false. The two lines
    // differ only in whether the light's Green child is active.
    enum class Thing { car, held_car, pedestrian, red_line, green_line };

    // Each call starts a new scene and sets the_bus and asker again, so pointers from an earlier
    // call must not be kept. Despite its name, line_yaw turns whatever is placed: for a car, 180
    // makes it oncoming.
    game::TrafficAhead look(Thing thing, const Vec3& at, float line_yaw = 0.0f) {
        start([&](engine::Scene& s) {
            the_bus = bus(s, {0, 0, 0});
            Object* o = s.create_object("Thing");
            o->set_position(at);
            o->set_yaw(line_yaw);
            if (thing == Thing::car) o->add<game::wayrocontroller>();
            if (thing == Thing::held_car) o->add<game::wayrocontroller>()->move = false;
            if (thing == Thing::pedestrian) o->add<game::Ai_Movement>();
            if (thing == Thing::red_line || thing == Thing::green_line) {
                Object* head = s.create_object("Head");
                auto* light = head->add<game::TrafficLightsControl>();
                light->green = s.create_object("Green", head)->ref();
                light->red = s.create_object("Red", head)->ref();
                light->yellow = s.create_object("Yellow", head)->ref();
                // Only Green is switched here, so a red line is simply one whose green lamp is
                // off; Red and Yellow stay as created.
                head->find_child("Green")->set_active(thing == Thing::green_line);
                // A countdown that never runs out in the frames looked at.
                light->timer = 1000.0f;
                o->add<game::TrafficLightStop>()->light = head->ref();
            }
        });
        frames(1);
        asker = the_bus->add<game::Ai_Movement>();
        return game::traffic_ahead(*asker, *the_bus);
    }

    Object* the_bus = nullptr;
    engine::Component* asker = nullptr;
};

TEST_F(TrafficAheadTest, StopsForWhatIsInItsLaneAheadAndIgnoresTheRest) {
    struct Case {
        Thing thing;
        Vec3 at;
        float line_yaw;
        bool stop;   // no room left: the limit is below walking pace
        bool limit;  // slower than cruising at all
        const char* what;
    };
    // Some rows share a position and differ in one other thing, which isolates the rule. At x 4.8,
    // z 12 a car with yaw 0 stops the bus, but the same car with yaw 180 gives no limit. For stop
    // lines, 7.4 ahead is still a stop while 3 ahead is ignored, because the front of the bus has
    // passed it.
    const Case cases[] = {
        {Thing::car, {0, 0, 11}, 0, true, true, "a car just ahead"},
        {Thing::car, {1.5f, 0, 25}, 0, false, true, "a car farther up the lane: slow down"},
        {Thing::car, {7, 0, 12}, 0, false, false, "a car in the next lane"},
        {Thing::car, {0, 0, -12}, 0, false, false, "a car behind"},
        {Thing::car, {0, 0, 60}, 0, false, false, "a car far ahead"},
        {Thing::car, {4.8f, 0, 12}, 0, true, true, "a car going the same way half in the lane"},
        {Thing::car, {4.8f, 0, 12}, 180, false, false, "an oncoming car held in its own lane"},
        {Thing::car, {1.0f, 0, 11}, 180, true, true, "an oncoming car in the bus's path"},
        {Thing::held_car, {4.0f, 0, 11}, 90, false, false, "a car held for the bus beside its path: pass it"},
        {Thing::held_car, {1.0f, 0, 11}, 90, true, true, "a car held for the bus in its path"},
        {Thing::pedestrian, {0.5f, 0, 9}, 0, true, true, "someone crossing in front"},
        {Thing::red_line, {0, 0, 7.4f}, 0, true, true, "a red light with the bumper at the line"},
        {Thing::red_line, {0, 0, 30}, 0, false, true, "a red light farther on: slow down"},
        {Thing::green_line, {0, 0, 8}, 0, false, false, "green: drive on"},
        {Thing::red_line, {0, 0, 8}, 90, false, false, "the crossing road's line"},
        {Thing::red_line, {0, 0, 3}, 0, false, false, "the bus is over the line already"},
    };
    for (const Case& c : cases) {
        const game::TrafficAhead seen = look(c.thing, c.at, c.line_yaw);
        // A limit under 3 is also under 40, so a row with stop set needs limit set too.
        EXPECT_EQ(seen.limit_kmh < 3.0f, c.stop) << c.what << ": " << seen.limit_kmh;
        EXPECT_EQ(seen.limit_kmh < 40.0f, c.limit) << c.what << ": " << seen.limit_kmh;
        // The name is that of the object carrying the stop line, not of the light ("Head") it
        // refers to, and it is empty when nothing limits the bus.
        EXPECT_EQ(seen.what, c.limit ? "Thing" : "") << c.what;
        // A held car that the bus can pass is not reported as held: the row at x 4 expects false,
        // the one at x 1 true.
        EXPECT_EQ(seen.held, c.limit && c.thing == Thing::held_car) << c.what;
    }
}

// The autopilot keeps its lists of cars, pedestrians and stop lines from
// one look to the next: they must follow the scene as things join, switch
// off and on, and leave.
TEST_F(TrafficAheadTest, KeptListsFollowTheScene) {
    Object* near_car = nullptr;
    start([&](engine::Scene& s) {
        the_bus = bus(s, {0, 0, 0});
        near_car = s.create_object("Near");
        near_car->set_position({0, 0, 11});
        near_car->add<game::wayrocontroller>();
    });
    frames(1);
    asker = the_bus->add<game::Ai_Movement>();
    // One set of lists serves every query below; a new one for each call could not show whether
    // old entries are dropped.
    game::TrafficLists lists;
    EXPECT_EQ(game::traffic_ahead(*asker, *the_bus, lists).what, "Near");

    // Farther up the lane, later in scene order: the nearer car still sets the limit.
    Object* far_car = runtime->scene()->create_object("Far");
    far_car->set_position({0, 0, 25});
    far_car->add<game::wayrocontroller>();
    EXPECT_EQ(game::traffic_ahead(*asker, *the_bus, lists).what, "Near");

    // No frame runs between the switch and the query, so the active state has to be looked at on
    // each query, not only when the lists are filled.
    near_car->set_active(false);
    EXPECT_EQ(game::traffic_ahead(*asker, *the_bus, lists).what, "Far");
    near_car->set_active(true);
    EXPECT_EQ(game::traffic_ahead(*asker, *the_bus, lists).what, "Near");

    // Unlike switching off, destroying is followed by a frame before the next query.
    runtime->destroy(near_car);
    frames(1);
    EXPECT_EQ(game::traffic_ahead(*asker, *the_bus, lists).what, "Far");

    Object* walker = runtime->scene()->create_object("Walker");
    walker->set_position({0.5f, 0, 9});
    walker->add<game::Ai_Movement>();
    // The walker at z 9 is nearer than the car at z 25, so it takes over as the cause although it
    // joined last.
    EXPECT_EQ(game::traffic_ahead(*asker, *the_bus, lists).what, "Walker");

    runtime->destroy(far_car);
    runtime->destroy(walker);
    frames(1);
    const game::TrafficAhead clear = game::traffic_ahead(*asker, *the_bus, lists);
    // The bus still carries the asker's own Ai_Movement, so an empty name also shows that the bus
    // does not count itself as a pedestrian ahead.
    EXPECT_EQ(clear.what, "");
    EXPECT_EQ(clear.limit_kmh, game::kNoLimit);
}

}  // namespace
