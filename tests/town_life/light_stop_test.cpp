#include "engine/physics/Physics.h"
#include "game/traffic/TrafficLightStop.h"
#include "game/traffic/TrafficLightsControl.h"
#include "game/traffic/wayrocontroller.h"
#include "tests/town_life/TownLifeFixture.h"

namespace {

using namespace townlife;

// A head that starts 6 s into its red window, a stop line at z = 0 facing
// +z with its volume over the 30 units before it, and cars coming up the
// lane at 10 units a second.
class LightStopTest : public TownLifeTest {
protected:
    void build(float countdown, const std::vector<Vec3>& car_starts, bool with_bus = false) {
        start([&](engine::Scene& s) {
            Object* head = s.create_object("Head");
            auto* light = head->add<game::TrafficLightsControl>();
            for (const char* lamp : {"Red", "Green", "Yellow"}) s.create_object(lamp, head)->set_active(false);
            light->red = head->find_child("Red")->ref();
            light->green = head->find_child("Green")->ref();
            light->yellow = head->find_child("Yellow")->ref();
            light->timer = countdown;
            Object* line = s.create_object("StopLine");
            auto* zone = line->add<engine::BoxCollider>();
            zone->is_trigger = true;
            zone->size = {4, 3, 30};
            zone->center = {0, 1.5f, -15};
            stop = line->add<game::TrafficLightStop>();
            stop->light = head->ref();
            if (with_bus) the_bus = bus(s, {0, 0, 100});
            for (std::size_t i = 0; i < car_starts.size(); ++i) {
                const Vec3 from = car_starts[i];
                const Vec3 to = from.z < 0.0f ? Vec3(from.x, 0, 300) : Vec3(from.x, 0, -300);
                movers.push_back(car(s, "Car" + std::to_string(i), from, to, 10.0f));
                if (with_bus) movers.back()->object().add<game::wayrocontroller>();
            }
        });
    }
    float z(std::size_t car) const { return movers[car]->object().position().z; }

    game::TrafficLightStop* stop = nullptr;
    Object* the_bus = nullptr;
    std::vector<engine::PathMover*> movers;
};

TEST_F(LightStopTest, CarsWaitAtTheLineOneBehindTheOtherWhileRedAndGoAtGreen) {
    build(9.0f, {{0, 0, -40}, {0, 0, -52}});  // yellow 2.5 s, red 6.5 s, green at 9 s
    seconds(5);
    EXPECT_EQ(stop->waiting.value, 2);
    EXPECT_NEAR(z(0), -2.4f, 0.15f) << "the first car waits at the line";
    EXPECT_NEAR(z(1), -9.9f, 0.15f) << "the next one a gap behind it";
    const float first = z(0), second = z(1);
    seconds(3.5);  // 8.5 s: still red
    EXPECT_FLOAT_EQ(z(0), first);
    EXPECT_FLOAT_EQ(z(1), second);
    seconds(1.5);  // 10 s: green for a second
    EXPECT_EQ(stop->waiting.value, 0);
    EXPECT_GT(z(0), first + 5.0f);
    EXPECT_GT(z(1), second + 5.0f);
}

TEST_F(LightStopTest, AtGreenCarsDriveThroughAndAHeadTurningRedDoesNotStopACarInTheVolume) {
    build(12.0f, {{0, 0, -40}});  // green for 2 s, then yellow
    seconds(1.5);  // the car is in the volume at z = -25 while green
    seconds(3.5);
    EXPECT_GT(z(0), 5.0f);
    EXPECT_EQ(stop->waiting.value, 0);
}

TEST_F(LightStopTest, CarsGoingTheOtherWayAreNotStopped) {
    build(5.0f, {{0, 0, 10}});  // red; the car runs -z through the volume
    seconds(3);
    EXPECT_LT(z(0), -15.0f);
    EXPECT_EQ(stop->waiting.value, 0);
}

// The bus holding a waiting car and then driving off must not let the car
// run the red light.
TEST_F(LightStopTest, ACarReleasedByTheBusDuringRedWaitsOn) {
    build(6.0f, {{0, 0, -40}}, true);  // red for 6 s
    seconds(4);
    const float waiting_at = z(0);
    ASSERT_NEAR(waiting_at, -2.4f, 0.15f);
    the_bus->set_position({0, 0, 10});  // right ahead: the car's controller holds it
    frames(2);
    ASSERT_FALSE(movers[0]->enabled());
    the_bus->set_position({0, 0, 100});  // gone: its controller plays the tween again
    frames(30);
    EXPECT_TRUE(movers[0]->enabled());
    EXPECT_NEAR(z(0), waiting_at, 0.2f) << "still red: held at the line";
    seconds(2);  // green
    EXPECT_GT(z(0), waiting_at + 3.0f);
}

TEST_F(LightStopTest, AStopLineWithoutAHeadNeverHoldsTrafficAndSaysSo) {
    engine::PathMover* mover = nullptr;
    start([&](engine::Scene& s) {
        Object* line = s.create_object("StopLine");
        auto* zone = line->add<engine::BoxCollider>();
        zone->is_trigger = true;
        zone->size = {4, 3, 30};
        zone->center = {0, 1.5f, -15};
        line->add<game::TrafficLightStop>();
        mover = car(s, "Car", {0, 0, -40}, {0, 0, 300}, 10.0f);
    });
    seconds(6);
    EXPECT_GT(mover->object().position().z, 10.0f);
    EXPECT_EQ(log_count("TrafficLightStop 'StopLine'.light: is not set"), 1u);
}

}  // namespace
