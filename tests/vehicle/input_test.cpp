// Where the bus takes its input from, and what keeps it from moving.
#include <gtest/gtest.h>

#include "tests/vehicle/VehicleFixture.h"

namespace vehicletest {
namespace {

using InputTest = VehicleTest;

// Each call adds a top-level object, so the order of calls sets the scene order that the tests
// below depend on.
FixedInput* source(engine::Scene& s, const std::string& name, DriverInput in) {
    auto* f = s.create_object(name)->add<FixedInput>();
    f->input = in;
    return f;
}

struct HideCase {
    const char* name;
    std::function<void(FixedInput&)> hide;
};

class HiddenSourceTest : public VehicleTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HiddenSourceTest, AHiddenSourceStopsDriving) {
    // Nothing links this source to the bus; the vehicle has to find it in the scene. It already
    // drives during the settling second inside start().
    start([](engine::Scene& s) { source(s, "Controls", throttle(1.0f)); });
    seconds(3.0);
    const float speed = vehicle()->speed_kmh();
    ASSERT_GT(speed, 15.0f);
    EXPECT_EQ(vehicle()->current_input().throttle, 1.0f);
    GetParam().hide(*runtime->find_object("Controls")->get<FixedInput>());
    seconds(3.0);
    EXPECT_EQ(vehicle()->current_input().throttle, 0.0f);
    // The bus is only required to be slower, since with no throttle it may still be rolling.
    EXPECT_LT(vehicle()->speed_kmh(), speed);
}

INSTANTIATE_TEST_SUITE_P(Ways, HiddenSourceTest,
                         ::testing::Values(HideCase{"object", [](FixedInput& f) { f.object().set_active(false); }},
                                           HideCase{"component", [](FixedInput& f) { f.set_enabled(false); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, TheFirstShownSourceInSceneOrderIsRead) {
    start([](engine::Scene& s) {
        // A comes first but is hidden before the first frame, so B drives while the bus settles.
        // The two steer values differ in sign to show which source was read.
        source(s, "A", throttle(1.0f, 0.5f))->object().set_active(false);
        source(s, "B", throttle(0.25f, -0.5f));
    });
    EXPECT_EQ(vehicle()->current_input().steer, -0.5f);
    // Showing A hands control to it while the bus is running, so the choice cannot be made once at
    // load.
    runtime->find_object("A")->set_active(true);
    seconds(0.1);
    EXPECT_EQ(vehicle()->current_input().steer, 0.5f);
}

TEST_F(InputTest, AConfiguredSourceAndTheOverrideComeFirst) {
    start([](engine::Scene& s) {
        source(s, "A", throttle(1.0f, 0.5f));
        FixedInput* b = source(s, "B", throttle(0.25f, -0.5f));
        // The bus is already built when this lambda runs. Naming B must beat A, which stands
        // earlier in the scene.
        s.find("Bus")->get<engine::BusVehicle>()->input_source = b;
    });
    EXPECT_EQ(vehicle()->current_input().steer, -0.5f);
    vehicle()->set_input_override(throttle(0.0f, 1.0f));
    seconds(0.1);
    EXPECT_EQ(vehicle()->current_input().steer, 1.0f);
    // A hidden configured source gives nothing rather than another source's input.
    vehicle()->set_input_override(std::nullopt);
    // A is still shown and would steer 0.5, so a reading of 0 proves there is no fallback once a
    // source is configured.
    runtime->find_object("B")->set_active(false);
    seconds(0.1);
    EXPECT_EQ(vehicle()->current_input().steer, 0.0f);
}

TEST_F(InputTest, OutOfRangeInputIsClamped) {
    start();
    DriverInput wild;
    wild.throttle = 7.0f;
    // Comparisons with NaN are false, so an ordinary clamp would let it through. The expected
    // result is a neutral 0.
    wild.steer = NAN;
    // Unlike throttle, where negative values mean reverse, the brake has 0 as its lower limit.
    wild.brake = -2.0f;
    drive(wild, 0.1);
    EXPECT_EQ(vehicle()->current_input().throttle, 1.0f);
    EXPECT_EQ(vehicle()->current_input().steer, 0.0f);
    EXPECT_EQ(vehicle()->current_input().brake, 0.0f);
}

// One way of holding a rigid body still. `hold` is called with true to fix it and with false to
// undo exactly that.
struct HoldCase {
    const char* name;
    std::function<void(engine::RigidBody&, bool)> hold;
};

class HeldBusTest : public VehicleTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HeldBusTest, StaysPutUnderFullThrottleAndDrivesWhenReleased) {
    start();
    GetParam().hold(*body(), true);
    const Vec3 at = bus()->position();
    // Steering is applied as well, so turning on the spot or sliding sideways would also show.
    drive(throttle(1.0f, 1.0f), 3.0);
    EXPECT_LT(glm::distance(bus()->position(), at), 0.01f);
    EXPECT_LT(std::abs(vehicle()->speed_kmh()), 0.1f);
    GetParam().hold(*body(), false);
    drive(throttle(1.0f), 3.0);
    // The same three seconds that moved nothing before must now pass 15 km/h, so holding leaves no
    // lasting effect.
    EXPECT_GT(vehicle()->speed_kmh(), 15.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HeldBusTest,
    ::testing::Values(HoldCase{"kinematic", [](engine::RigidBody& b, bool on) { b.kinematic = on; }},
                      HoldCase{"all_frozen", [](engine::RigidBody& b, bool on) { b.freeze_all(on); }},
                      HoldCase{"position_frozen",
                               [](engine::RigidBody& b, bool on) {
                                   // Rotation stays free in this case; locking the three position
                                   // axes must be enough to keep the bus in place.
                                   b.freeze_position_x = b.freeze_position_y = b.freeze_position_z = on;
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, MadeKinematicWhileDrivingItStopsWhereItIs) {
    start();
    drive(throttle(1.0f), 4.0);
    body()->kinematic = true;
    // One frame lets the switch take effect before the position is recorded, so the last moving
    // step is not counted against the bus.
    seconds(kFrame);
    const Vec3 at = bus()->position();
    drive(throttle(1.0f), 2.0);
    EXPECT_LT(glm::distance(bus()->position(), at), 0.01f);
}

TEST_F(InputTest, ReverseFromRestAndBrakeWhileRollingForward) {
    start();
    drive(throttle(-1.0f), 8.0);
    EXPECT_LT(vehicle()->speed_kmh(), -12.0f);
    // Reverse has a much lower top speed than forward: after 8 seconds it must lie between 12 and
    // 16 km/h backwards.
    EXPECT_GT(vehicle()->speed_kmh(), -16.0f);

    drive(DriverInput{}, 1.0);
    ASSERT_GT(time_to_reach(30.0f, 10.0), 0.0);
    // Reverse held while rolling forward: it brakes to a stop first, then backs up.
    vehicle()->set_input_override(throttle(-1.0f));
    int frames = 0;
    float previous = vehicle()->speed_kmh();
    bool slowed_all_along = true;
    while (vehicle()->speed_kmh() > 0.0f && frames < 600) {
        runtime->run_frame(kFrame);
        ++frames;
        // Compared frame by frame, because a push forwards in between could be hidden by a good
        // stopping time. The 0.01 absorbs small ripples.
        slowed_all_along = slowed_all_along && vehicle()->speed_kmh() <= previous + 0.01f;
        previous = vehicle()->speed_kmh();
    }
    EXPECT_TRUE(slowed_all_along);
    EXPECT_LT(frames * kFrame, 3.0);
    // The reverse override is still set, so the bus must carry on through standstill and back up
    // without new input.
    seconds(3.0);
    EXPECT_LT(vehicle()->speed_kmh(), -3.0f);
}

TEST_F(InputTest, HandbrakeStopsTheBusEvenWithThrottle) {
    start();
    ASSERT_GT(time_to_reach(30.0f, 10.0), 0.0);
    DriverInput in = throttle(1.0f);
    in.handbrake = true;
    drive(in, 4.0);
    EXPECT_LT(std::abs(vehicle()->speed_kmh()), 0.5f);
}

TEST_F(InputTest, SteeringTurnsGraduallyAndLessAtSpeed) {
    start();
    drive(throttle(0.0f, 1.0f), 0.1);
    // At most 70 degrees a second plus half a degree of slack: after 0.1 s that is 7.5 degrees,
    // far from the full 35.
    EXPECT_LE(vehicle()->steering_degrees(), 70.0f * 0.1f + 0.5f);
    EXPECT_GT(vehicle()->steering_degrees(), 0.0f);
    drive(throttle(0.0f, 1.0f), 1.0);
    EXPECT_NEAR(vehicle()->steering_degrees(), 35.0f, 0.5f);
    // From full right to full left is 70 degrees, about a second at that rate, so 1.5 s is enough.
    drive(throttle(0.0f, -1.0f), 1.5);
    EXPECT_NEAR(vehicle()->steering_degrees(), -35.0f, 0.5f);

    drive(throttle(1.0f), 20.0);
    ASSERT_GT(vehicle()->speed_kmh(), 50.0f);
    drive(throttle(1.0f, 1.0f), 1.0);
    // A second would be long enough to reach 35 degrees at rest, so staying under 16 comes from
    // the speed and not from the turning rate.
    EXPECT_LT(vehicle()->steering_degrees(), 16.0f);
}

TEST_F(InputTest, RemovingTheBodyOrTheBusWhileDrivingIsSafe) {
    start();
    drive(throttle(1.0f), 1.0);
    // The vehicle component stays while its body is switched off, so it must cope without one and
    // report a speed of 0.
    body()->set_enabled(false);
    seconds(0.5);
    EXPECT_EQ(vehicle()->speed_kmh(), 0.0f);
    body()->set_enabled(true);
    drive(throttle(1.0f), 2.0);
    EXPECT_GT(vehicle()->speed_kmh(), 5.0f);
    // From here on vehicle() and body() must not be called, since they go through bus(), which now
    // finds nothing.
    runtime->destroy(bus());
    seconds(0.5);
    EXPECT_EQ(runtime->find_object("Bus"), nullptr);
    // The road and the stop have colliders but no RigidBody, so the bus held the only body to
    // count.
    EXPECT_EQ(world->body_count(), 0u);
}

}  // namespace
}  // namespace vehicletest
