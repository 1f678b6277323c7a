// Ray casts: first hit, the collider and object hit, triggers, ignoring an object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/physics/PhysicsFixture.h"

namespace phystest {
namespace {

// Ground, a 1 m high wall across the road at z = 5, a trigger zone at z = 8
// and a 3 m high bus at z = 12 whose collider is on a child object.
class RayTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        start([](engine::Scene& s) {
            ground(s);
            box(s, "Wall", {0, 0.5f, 5}, {8, 1, 0.5f});
            trigger(s, "Zone", {0, 1.5f, 8}, {8, 3, 1});
            Object* bus = s.create_object("Bus");
            bus->set_tag("Player");
            bus->set_position({0, 0, 12});
            body(bus)->mass = 12000.0f;
            box(s, "Body", {0, 1.8f, 12}, {2.5f, 3, 4}, bus);
        });
        frames(10);
    }
    static const Object* root_of(const Object* o) {
        while (o && o->parent()) o = o->parent();
        return o;
    }
};

TEST_F(RayTest, RayTwoUnitsUpPassesOverTheWallAndTheTriggerAndSeesTheBus) {
    auto hit = world->raycast({0, 2, 0}, engine::kForward, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "Body");
    EXPECT_EQ(root_of(hit->object)->tag(), "Player");
    EXPECT_EQ(hit->collider, find("Bus/Body")->get<engine::BoxCollider>());
    EXPECT_NEAR(hit->distance, 10.0f, 0.05f);
    EXPECT_NEAR(hit->point.z, 10.0f, 0.05f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
}

TEST_F(RayTest, LowRayHitsTheWall) {
    auto hit = world->raycast({0, 0.5f, 0}, engine::kForward, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "Wall");
    EXPECT_NEAR(hit->distance, 4.75f, 0.05f);
}

TEST_F(RayTest, TriggersAreHitOnlyWhenTheWorldSaysSo) {
    world->set_rays_hit_triggers(true);
    auto hit = world->raycast({0, 2, 0}, engine::kForward, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "Zone");
    world->set_rays_hit_triggers(false);
    EXPECT_EQ(world->raycast({0, 2, 0}, engine::kForward, 100.0f)->object->name(), "Body");
}

TEST_F(RayTest, TooShortARayOrOneAwayMissesAndBadRaysAreRefused) {
    EXPECT_FALSE(world->raycast({0, 2, 0}, engine::kForward, 9.0f).has_value());
    EXPECT_FALSE(world->raycast({0, 2, 0}, -engine::kForward, 100.0f).has_value());
    EXPECT_FALSE(world->raycast({0, 2, 0}, Vec3(0.0f), 100.0f).has_value());
    EXPECT_FALSE(world->raycast({0, 2, 0}, engine::kForward, -1.0f).has_value());
    EXPECT_FALSE(world->raycast({0, 2, 0}, Vec3(NAN, 0, 1), 100.0f).has_value());
}

TEST_F(RayTest, IgnoredObjectIsPassedThrough) {
    EXPECT_EQ(world->raycast({0, 0.5f, 20}, -engine::kForward, 100.0f)->object->name(), "Body");
    auto hit = world->raycast({0, 0.5f, 20}, -engine::kForward, 100.0f, find("Bus"));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "Wall");
    EXPECT_NEAR(hit->distance, 14.75f, 0.05f);
}

TEST_F(RayTest, ObjectsShownThisFrameAreSeenAtOnce) {
    Object* post = find("Wall");
    post->set_active(false);
    EXPECT_EQ(world->raycast({0, 0.5f, 0}, engine::kForward, 100.0f)->object->name(), "Body");
    post->set_active(true);
    EXPECT_EQ(world->raycast({0, 0.5f, 0}, engine::kForward, 100.0f)->object->name(), "Wall");
}

// Bullet's own convex cast is off by up to a metre against a 3 km slab away
// from its centre; wheels standing on such a ground would bounce.
TEST_F(PhysicsTest, RaysAgainstALargeSlabAreExactFarFromItsCentre) {
    start([](engine::Scene& s) { ground(s, 1500.0f); });
    for (float z : {0.0f, 300.0f, 1000.0f, 1450.0f}) {
        auto hit = world->raycast({0.3f, 1.0f, z}, -engine::kUp, 5.0f);
        ASSERT_TRUE(hit.has_value()) << z;
        EXPECT_NEAR(hit->distance, 1.0f, 1e-4f) << z;
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5f) << z;
    }
    // A ray that starts inside a box does not hit it.
    EXPECT_FALSE(world->raycast({0, -0.25f, 0}, -engine::kUp, 5.0f).has_value());
}

}  // namespace
}  // namespace phystest
