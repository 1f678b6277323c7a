/*
 * Builds a fresh runtime over an in-memory store for each test, loads one scene through a builder
 * callback and steps it by hand. A derived fixture passes its builder to start, which runs it
 * while loading. The test then alternates frames with input or object changes and compares
 * positions, yaws and log lines. SetUp registers the component types before start, since the
 * builder creates objects that use them.
 */
#pragma once
// A runtime with the game's components, input fed by the test, and one
// in-code scene with a bus and a camera, stepped at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/store/Store.h"
#include "engine/view/Camera.h"
#include "engine/view/ViewComponents.h"
#include "game/GameComponents.h"

namespace camtest {

using engine::Object;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;

// Unit vector on the ground plane for a yaw: 0 gives +z and 90 gives +x.
inline Vec3 flat(float yaw_degrees) {
    const double r = yaw_degrees * 3.14159265358979323846 / 180.0;
    return {static_cast<float>(std::sin(r)), 0.0f, static_cast<float>(std::cos(r))};
}

// Difference of two yaws in degrees, in (-180, 180].
inline float yaw_gap(float a, float b) {
    // fmod keeps the sign of a - b, so one correction is enough: 10 against 350 gives -340, then
    // 20.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// The copies make each vector argument evaluate once, although three components are compared.
#define EXPECT_VEC3_NEAR(actual, expected, tol) \
    do {                                        \
        const Vec3 a_ = (actual);               \
        const Vec3 e_ = (expected);             \
        EXPECT_NEAR(a_.x, e_.x, tol) << "x";    \
        EXPECT_NEAR(a_.y, e_.y, tol) << "y";    \
        EXPECT_NEAR(a_.z, e_.z, tol) << "z";    \
    } while (0)

#define EXPECT_YAW_NEAR(actual, expected, tol) EXPECT_NEAR(yaw_gap((actual), (expected)), 0.0f, tol)

using Builder = std::function<void(Scene&)>;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::Store::in_memory();
        runtime = std::make_unique<engine::Runtime>(*store);
        engine::Registry& registry = engine::Registry::of(*runtime);
        engine::register_view_components(registry);
        game::register_components(registry);
        runtime->add_system(&input_system);
    }
    // The runtime was given the address of input_system, which is declared after it and would
    // otherwise be destroyed first.
    void TearDown() override { runtime.reset(); }

    void start(Builder builder) {
        // Kept in a member because the build-list callback reads it through this, after the
        // parameter is gone.
        builder_ = std::move(builder);
        runtime->set_build_list({{"Cameras", ""}}, [this](Scene& scene, const engine::SceneEntry&, std::string&) {
            builder_(scene);
            return true;
        });
        ASSERT_TRUE(runtime->load_now(0));
    }
    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) runtime->run_frame(dt);
    }
    Object* find(const std::string& path) const { return runtime->find_object(path); }

    // The player's bus at a position, facing yaw degrees.
    static Object* bus(Scene& s, const Vec3& at, float yaw, const std::string& name = "Bus") {
        Object* o = s.create_object(name);
        o->set_tag("Player");
        o->set_position(at);
        o->set_rotation(engine::rotation_from_yaw(yaw));
        return o;
    }
    // A camera object facing +z.
    static Object* camera(Scene& s, const Vec3& at, bool with_lens = true) {
        Object* o = s.create_object("Camera");
        o->set_position(at);
        if (with_lens) o->add<engine::Camera>();
        return o;
    }

    engine::Input& input() { return engine::Input::of(*runtime); }
    // Counts matching lines, not matches within a line, over whatever the log holds since it was
    // last cleared.
    static std::size_t log_count(const std::string& part) {
        std::size_t n = 0;
        for (const auto& line : engine::Log::lines())
            if (line.text.find(part) != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
    engine::InputSystem input_system;

private:
    Builder builder_;
};

}  // namespace camtest
