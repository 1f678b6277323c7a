#pragma once
// A live scene with one car on a path, stepped at 60 frames a second.
#include <gtest/gtest.h>

#include <vector>

#include "engine/path/PathComponents.h"
#include "engine/path/PathMover.h"
#include "tests/core/CoreFixture.h"

namespace pathtest {

constexpr double kFrame = 1.0 / 60.0;

inline void expect_near(const engine::Vec3& actual, const engine::Vec3& expected, const std::string& what,
                        float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class PathTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::register_path_components(engine::Registry::of(*runtime));
    }

    // An L-shaped path: 10 units along +x, then 10 along +z.
    engine::PathMover* car_on_path(float speed, engine::PathLoop loop = engine::PathLoop::once, bool enabled = true) {
        start([&](engine::Scene& s) {
            car = s.create_object("Car");
            car->set_position({-50, 0, -50});
            mover = car->add<engine::PathMover>();
            mover->points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
            mover->speed = speed;
            mover->loop = loop;
            mover->set_enabled(enabled);
        });
        return mover;
    }
    // The frame in which the tween starts places the car; it moves from the next one.
    void start_moving() { frames(1, kFrame); }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5), kFrame); }

    engine::Object* car = nullptr;
    engine::PathMover* mover = nullptr;
};

}  // namespace pathtest
