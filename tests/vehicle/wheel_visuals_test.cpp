// The wheel objects of a bus follow its suspension, steer with the front
// axle and roll with the distance driven.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/vehicle/WheelVisuals.h"
#include "tests/vehicle/VehicleFixture.h"

namespace vehicletest {
namespace {

class WheelVisualsTest : public VehicleTest {
protected:
    // Six wheel objects under the bus, in the vehicle's wheel order.
    // `count` wheel objects under the bus, listed in order; `left_out` is listed as empty.
    void start_with_wheels(int count = 6, int left_out = -1) {
        start([count, left_out](engine::Scene& s) {
            Object* bus = s.find("Bus");
            auto* visuals = bus->add<engine::WheelVisuals>();
            for (int i = 0; i < count; ++i) {
                Object* w = s.create_object("Wheel" + std::to_string(i), bus);
                // Five units up is far from any place the suspension would choose, so a wheel that
                // was never moved is easy to recognise.
                w->set_local_position({0, 5, 0});
                // An empty reference is still pushed, so the later entries keep the index of their
                // vehicle wheel.
                visuals->wheels.push_back(i == left_out ? engine::ObjectRef() : w->ref());
            }
        });
    }
    Object* wheel(int i) const { return bus()->find_child("Wheel" + std::to_string(i)); }
    engine::WheelVisuals* visuals() const { return bus()->get<engine::WheelVisuals>(); }
    // The wheel's turn about the bus's up axis, degrees, positive to the right.
    float yaw_of(int i) const {
        const engine::Quat local = glm::inverse(bus()->rotation()) * wheel(i)->rotation();
        // Rolling turns the wheel about this axle and leaves its direction alone, so the angle
        // shows steering only. A quarter turn to the right takes the axle from +x to -z, which
        // gives 90.
        const Vec3 axle = local * engine::kRight;
        return glm::degrees(std::atan2(-axle.z, axle.x));
    }
    // The wheel's roll about its axle, degrees in (-180, 180].
    float roll_of(int i) const {
        const engine::Quat local = glm::inverse(bus()->rotation()) * wheel(i)->rotation();
        // With the steering undone, the wheel's up vector moves only in the y-z plane. A quarter
        // roll forwards tips it from +y to +z and reads as 90.
        const Vec3 up = glm::inverse(engine::rotation_from_yaw(yaw_of(i))) * (local * engine::kUp);
        return glm::degrees(std::atan2(up.z, up.y));
    }
    // The first two entries in the vehicle's wheel order are the steered axle.
    static bool front(int i) { return i < 2; }
};

TEST_F(WheelVisualsTest, WheelsSitOnTheSuspensionOnTheRoad) {
    start_with_wheels();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Vec3 at = wheel(i)->position();
        EXPECT_LT(glm::distance(at, vehicle()->wheel_position(static_cast<std::size_t>(i))), 1e-4f);
        // The road surface is at y = 0, so a wheel centre one radius up means that the tyre just
        // touches it.
        EXPECT_NEAR(at.y, vehicle()->wheel_radius, 0.05f) << "the tyre touches the road";
        // Measured in the bus's own space: the suspension may move a wheel up and down, but its
        // sideways place stays as configured.
        EXPECT_NEAR(bus()->inverse_transform_point(at).x, vehicle()->wheel_positions[static_cast<std::size_t>(i)].x,
                    1e-3f);
    }
}

TEST_F(WheelVisualsTest, FrontWheelsTurnWithTheSteeringAndRearWheelsNever) {
    start_with_wheels();
    for (const float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        drive(throttle(0.3f, steer), 1.5);
        const float angle = vehicle()->steering_degrees();
        // Without a real steering angle the comparisons below would pass even for wheels that
        // never turn.
        ASSERT_GT(std::abs(angle), 15.0f);
        ASSERT_EQ(angle > 0.0f, steer > 0.0f) << "positive steering is to the right";
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            // The visible angle has to match the vehicle's current one, not the requested steer.
            // Rear wheels must stay straight while the same bus is cornering.
            EXPECT_NEAR(yaw_of(i), front(i) ? angle : 0.0f, 0.05f);
        }
    }
}

TEST_F(WheelVisualsTest, WheelsRollByTheDistanceOverTheRadiusBothWays) {
    start_with_wheels();
    ASSERT_NEAR(visuals()->spin_degrees.value, 0.0f, 1.0f) << "a bus at rest does not roll";
    for (const float t : {0.6f, -1.0f}) {
        SCOPED_TRACE(t);
        // Brings the bus to rest before each run, so the reverse run does not begin with the
        // forward roll left over from the first.
        drive(braking(1.0f), 3.0);
        const Vec3 from = bus()->position();
        const float spun_from = visuals()->spin_degrees.value;
        drive(throttle(t), 4.0);
        // Signed along the bus's forward direction, so backing up gives a negative distance and a
        // negative expected roll.
        const float travelled = glm::dot(bus()->position() - from, bus()->forward());
        ASSERT_GT(std::abs(travelled), 2.0f);
        // Distance over radius is the angle in radians: driving one radius turns the wheel by
        // about 57.3 degrees.
        const float expected = glm::degrees(travelled / vehicle()->wheel_radius);
        // The spin is compared as a running total, which may exceed a full turn. The 3 percent
        // leaves room for a little slip and for summing over frames.
        EXPECT_NEAR(visuals()->spin_degrees.value - spun_from, expected, std::abs(expected) * 0.03f);
        // Every wheel shows that roll about its axle, the steered ones too.
        const float shown = std::remainder(visuals()->spin_degrees.value, 360.0f);
        // Angles that differ by whole turns look the same. Taking the remainder of the difference
        // makes 179.9 and -179.9 lie 0.2 apart instead of 359.8.
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(std::remainder(roll_of(i) - shown, 360.0f), 0.0f, 0.1f) << i;
    }
}

TEST_F(WheelVisualsTest, EmptyEntriesAndEntriesBeyondTheWheelsAreLeftAlone) {
    // Eight entries for six wheels: entry 1 is empty, and 6 and 7 have no wheel to follow. Wheel 2
    // must still follow vehicle wheel 2, so the gap may not shift the rest.
    start_with_wheels(8, 1);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        if (i == 1 || i >= 6)
            EXPECT_EQ(wheel(i)->local_position(), Vec3(0, 5, 0)) << "stays where the scene put it";
        else
            EXPECT_LT(glm::distance(wheel(i)->position(), vehicle()->wheel_position(static_cast<std::size_t>(i))),
                      1e-4f);
    }
}

TEST_F(WheelVisualsTest, WithoutAVehicleTheScenePlacementStands) {
    start([](engine::Scene& s) {
        // The cart has no BusVehicle and is not under the bus, though the bus is in the same
        // scene. Its wheel must not pick up that vehicle's suspension.
        Object* cart = s.create_object("Cart");
        auto* visuals = cart->add<engine::WheelVisuals>();
        Object* w = s.create_object("CartWheel", cart);
        w->set_local_position({1, 0.5f, 2});
        visuals->wheels.push_back(w->ref());
    });
    seconds(0.5);
    Object* w = runtime->find_object("Cart")->find_child("CartWheel");
    EXPECT_EQ(w->local_position(), Vec3(1, 0.5f, 2));
    // With no vehicle to supply a distance, the spin must not advance either.
    EXPECT_EQ(runtime->find_object("Cart")->get<engine::WheelVisuals>()->spin_degrees.value, 0.0f);
}

}  // namespace
}  // namespace vehicletest
