// How the 12-tonne bus drives: acceleration, top speed, braking, a street
// corner, standing still, and the road under a bus stop trigger.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/vehicle/VehicleFixture.h"

namespace vehicletest {
namespace {

using HandlingTest = VehicleTest;

TEST_F(HandlingTest, FullThrottleFromRestReaches30KmhInAboutFourSeconds) {
    start();
    // If 30 km/h is not reached within 10 seconds the result is -1, which fails the lower bound.
    const double t = time_to_reach(30.0f, 10.0);
    EXPECT_GE(t, 3.5);
    EXPECT_LE(t, 4.5);
}

TEST_F(HandlingTest, TopsOutNear60Kmh) {
    start();
    drive(throttle(1.0f), 40.0);
    const float top = vehicle()->speed_kmh();
    EXPECT_GE(top, 55.0f);
    EXPECT_LE(top, 65.0f);
    // The override from drive() is still full throttle, so a speed that has not levelled off shows
    // here as a difference.
    seconds(5.0);
    EXPECT_NEAR(vehicle()->speed_kmh(), top, 1.0f) << "still accelerating";
}

TEST_F(HandlingTest, StopsFrom40KmhInUnderThreeSecondsAndStaysStopped) {
    start();
    ASSERT_GT(time_to_reach(40.0f, 20.0), 0.0);
    vehicle()->set_input_override(braking(1.0f));
    int frames = 0;
    // The cap of 600 frames is 10 seconds, so a bus that fails to brake fails the test instead of
    // hanging it.
    while (vehicle()->speed_kmh() > 0.5f && frames < 600) {
        runtime->run_frame(kFrame);
        ++frames;
    }
    EXPECT_LT(frames * kFrame, 3.0);
    // The brake is released here: the bus must stay at rest without any pedal held.
    drive(DriverInput{}, 2.0);
    EXPECT_LT(std::abs(vehicle()->speed_kmh()), 0.1f);
}

struct CornerCase {
    const char* name;
    float steer;
};

class CornerTest : public VehicleTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(CornerTest, TurnsAStreetCornerAt20KmhWithoutTipping) {
    start();
    // Eight seconds straight ahead bring the bus up to a steady 20 km/h, so the corner is not
    // measured while still accelerating.
    cruise(20.0f, 0.0f, 8.0);
    ASSERT_NEAR(vehicle()->speed_kmh(), 20.0f, 1.0f);
    const Vec3 from = bus()->position();
    const float yaw = bus()->yaw();
    float turned = 0.0f;
    float max_roll = 0.0f;
    float min_speed = 100.0f;
    double t = 0.0;
    while (turned < 90.0f && t < 10.0) {
        // A duration of one frame makes cruise() take a single step, so yaw, roll and speed are
        // sampled after each one.
        cruise(20.0f, GetParam().steer, kFrame);
        t += kFrame;
        const float delta = engine::wrap_degrees(bus()->yaw() - yaw);
        // The sums take delta as 0 to 360. A left turn of 10 degrees gives 350, and 360 - 350 is
        // 10 again.
        turned = GetParam().steer > 0 ? delta : 360.0f - delta;
        // A slight swing to the wrong side would read as nearly a full turn and end the loop at
        // once, so anything over 180 counts as not turned yet.
        if (turned > 180.0f) turned = 0.0f;
        max_roll = std::max(max_roll, roll_degrees());
        min_speed = std::min(min_speed, vehicle()->speed_kmh());
    }
    EXPECT_GE(turned, 90.0f) << "after " << t << " s";
    EXPECT_LT(max_roll, 3.0f);
    EXPECT_GT(min_speed, 17.0f);
    // Into the side street: a few bus lengths, towards the side steered to.
    const Vec3 moved = bus()->position() - from;
    // Multiplying by the steer makes both sides positive: 12 to the left is -12 times -1.
    EXPECT_GT(moved.x * GetParam().steer, 5.0f);
    EXPECT_LT(std::abs(moved.x), 25.0f);
    EXPECT_LT(moved.z, 25.0f);
}

INSTANTIATE_TEST_SUITE_P(Sides, CornerTest, ::testing::Values(CornerCase{"right", 1.0f}, CornerCase{"left", -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandlingTest, StandsStillWithoutInput) {
    start();
    const Vec3 at = bus()->position();
    float fastest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        runtime->run_frame(kFrame);
        // The peak over 10 seconds catches trembling that cancels out, while the distance check
        // below catches slow creep.
        fastest = std::max(fastest, body()->speed());
    }
    EXPECT_LT(fastest, 0.02f);
    EXPECT_LT(glm::distance(bus()->position(), at), 0.01f);
}

TEST_F(HandlingTest, WheelsFindTheRoadThroughABusStopTrigger) {
    // The shell is 12 long and the zone 14, so at z = 30 the bus starts wholly inside the trigger.
    // Wheels that took the trigger for ground would lift it off y = 0.
    start({}, Vec3(0, 0, 30));
    EXPECT_GE(runtime->find_object("Stop")->get<EntryCounter>()->entries, 1);
    for (std::size_t i = 0; i < vehicle()->wheel_count(); ++i) EXPECT_TRUE(vehicle()->wheel_on_ground(i)) << i;
    const float resting = bus()->position().y;
    EXPECT_NEAR(resting, 0.0f, 0.02f);
    // Driving on across the rest of the stop: the road stays level under the wheels.
    float lowest = resting;
    float highest = resting;
    vehicle()->set_input_override(throttle(1.0f));
    for (int i = 0; i < 300; ++i) {
        runtime->run_frame(kFrame);
        lowest = std::min(lowest, bus()->position().y);
        highest = std::max(highest, bus()->position().y);
    }
    // With its centre past 45 the rear end is past 39, clear of the zone's edge at 37, so the
    // height range covers the whole way out.
    EXPECT_GT(bus()->position().z, 45.0f);
    EXPECT_LT(highest - lowest, 0.03f);
}

}  // namespace
}  // namespace vehicletest
