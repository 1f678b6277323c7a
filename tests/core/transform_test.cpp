/*
 * Pins down the axis and angle conventions of the maths helpers, then how objects in a scene
 * combine their transforms. The first two tests call free functions and need no scene. The
 * CoreTest ones build a small hierarchy in start's callback and keep raw pointers to its objects.
 */
#include <gtest/gtest.h>

#include "tests/core/CoreFixture.h"

using coretest::CoreTest;

namespace {
// Compares by component with a tolerance of 1e-4; the checks are non-fatal, so one call can report
// several wrong components.
void expect_near(const engine::Vec3& a, const engine::Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
}  // namespace

TEST(WorldConventions, YawFacesPlusZAtZeroAndPlusXAtNinety) {
    struct Case {
        float yaw;
        engine::Vec3 forward;
        float expected_yaw;
    };
    const Case cases[] = {
        {0, {0, 0, 1}, 0}, {90, {1, 0, 0}, 90}, {180, {0, 0, -1}, 180}, {270, {-1, 0, 0}, 270},
        {-90, {-1, 0, 0}, 270}, {450, {1, 0, 0}, 90}, {360, {0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        const engine::Quat q = engine::rotation_from_yaw(c.yaw);
        expect_near(q * engine::kForward, c.forward, "forward");
        // Reading the yaw back must land in [0, 360): -90 comes back as 270 and 450 as 90.
        const float y = engine::yaw_of_direction(q * engine::kForward);
        EXPECT_GE(y, 0.0f);
        EXPECT_LT(y, 360.0f);
        EXPECT_NEAR(y, c.expected_yaw, 1e-3f) << c.yaw;
    }
}

TEST(WorldConventions, EulerRoundTrips) {
    const engine::Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 90, 5}, {0, 270, 0}, {45, 0, 300}};
    for (const auto& e : cases) {
        const engine::Vec3 back = engine::euler_from_rotation(engine::rotation_from_euler(e));
        const engine::Quat a = engine::rotation_from_euler(e), b = engine::rotation_from_euler(back);
        // Different Euler triples can describe one rotation, and q and -q turn alike, so the
        // rotations are compared through the absolute dot product.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
    }
    // In float, -1e-7 + 360 rounds to 360 itself, which lies outside the range; the result must be
    // near 0 instead.
    EXPECT_NEAR(engine::wrap_degrees(-1e-7f), 0.0f, 1e-3f);
    EXPECT_LT(engine::wrap_degrees(-1e-7f), 360.0f);
}

TEST_F(CoreTest, ChildTransformComposesWithItsParent) {
    engine::Object *parent = nullptr, *child = nullptr;
    start([&](engine::Scene& s) {
        parent = s.create_object("Bus");
        child = s.create_object("Door", parent);
    });
    parent->set_position({10, 0, 5});
    parent->set_yaw(90);
    child->set_local_position({0, 1, 2});  // two units ahead of the bus
    // Yaw 90 turns the local +z into world +x, so (0, 1, 2) adds (2, 1, 0) to (10, 0, 5).
    expect_near(child->position(), {12, 1, 5}, "child world position");
    expect_near(child->forward(), {1, 0, 0}, "child forward");
    EXPECT_NEAR(child->yaw(), 90.0f, 1e-3f);
    expect_near(parent->right(), {0, 0, -1}, "right of yaw 90");

    child->set_position({10, 0, 8});
    // The world offset is (0, 0, 3), and the parent's right is -z, so it reads as -3 on local x.
    expect_near(child->local_position(), {-3, 0, 0}, "local from world");
    // Reparenting keeps the world place by default.
    child->set_parent(nullptr);
    expect_near(child->position(), {10, 0, 8}, "after reparent");
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(runtime->scene()->roots().size(), 2u);
}

TEST_F(CoreTest, ReparentingUnderADescendantIsRefused) {
    engine::Object *a = nullptr, *b = nullptr;
    start([&](engine::Scene& s) {
        a = s.create_object("A");
        b = s.create_object("B", a);
    });
    // Accepting this would close a loop, a under b under a; the call must leave both links as they
    // were.
    a->set_parent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}
