// The bus's door: the leaf slides open and shut, the passenger cycles open
// it exactly while passengers walk aboard or off, and walkers on the shipped
// buses end in the doorway rather than through the bodywork.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/content/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/passengers/BusDoor.h"
#include "game/passengers/BusEntryPoint.h"
#include "game/passengers/PickUpPassenger.h"
#include "tests/common/ShippedGameTest.h"
#include "tests/passengers/PassengerFixture.h"

namespace {

const engine::Vec3 kShut{1.28f, 1.5f, 4.4f};
const engine::Vec3 kSlide{-0.2f, 0.0f, -0.9f};

class BusDoorTest : public passengertest::BusSideTest {
protected:
    void SetUp() override {
        BusSideTest::SetUp();
        more = [this](engine::Scene& scene, pickdroptest::LevelScene& level) {
            engine::Object* bus = level.bus(0);
            leaf = scene.create_object("Door", bus);
            leaf->set_local_position(kShut);
            door = bus->add<game::BusDoor>();
            door->leaf = leaf->ref();
            door->slide = kSlide;
            door->seconds = 0.5f;
        };
    }
    // How far the leaf has travelled from shut, 0 to 1 along its slide.
    float travel() const { return glm::dot(leaf->local_position() - kShut, kSlide) / glm::dot(kSlide, kSlide); }

    engine::Object* leaf = nullptr;
    game::BusDoor* door = nullptr;
};

TEST_F(BusDoorTest, TheLeafSlidesOpenOverItsTimeAndBackWhenTurnedRound) {
    play(1);
    EXPECT_FLOAT_EQ(travel(), 0.0f);
    door->open();
    seconds(0.25);
    EXPECT_NEAR(travel(), 0.5f, 0.05f);
    seconds(0.35);
    EXPECT_FLOAT_EQ(door->opening, 1.0f);
    EXPECT_NEAR(glm::distance(leaf->local_position(), kShut + kSlide), 0.0f, 1e-5f);
    // Shut half-way, then opened again: the leaf turns round where it is.
    door->close();
    seconds(0.25);
    EXPECT_NEAR(travel(), 0.5f, 0.05f);
    door->open();
    door->close();
    seconds(0.35);
    EXPECT_FLOAT_EQ(door->opening, 0.0f);
    EXPECT_NEAR(glm::distance(leaf->local_position(), kShut), 0.0f, 1e-5f);
    EXPECT_EQ(game::BusDoor::of(leaf), door) << "found from a part of the bus";
    EXPECT_EQ(game::BusDoor::of(s.bus(1)), nullptr);
}

// The bus-side cycle of a one-stop level: boarding, driving on, alighting.
TEST_F(BusDoorTest, TheDoorIsOpenExactlyWhilePassengersWalkAboardOrOff) {
    play(3);
    script->on_trigger_enter(*at(3).pick);
    EXPECT_TRUE(door->is_open) << "boarding";
    seconds(0.6);
    EXPECT_FLOAT_EQ(travel(), 1.0f);
    board(at(3).waiting);
    EXPECT_FALSE(door->is_open) << "everyone is aboard";
    seconds(0.6);
    EXPECT_FLOAT_EQ(travel(), 0.0f);

    script->on_trigger_enter(*at(3).drop);
    seconds(1.9);
    EXPECT_FALSE(door->is_open) << "held, nobody steps out yet";
    seconds(0.2);
    EXPECT_TRUE(door->is_open) << "the first passenger steps out";
    seconds(0.6);
    EXPECT_FALSE(door->is_open) << "the bus is released";
    seconds(0.6);
    EXPECT_FLOAT_EQ(travel(), 0.0f);
}

// The shipped scene: a walker set off from around each bus ends in the
// doorway, and on its way never stands inside the body's outline.
class ShippedBusTest : public testkit::ShippedGameTest {
protected:
};

TEST_F(ShippedBusTest, WalkersEndInTheDoorwayNotThroughTheBody) {
    // Starting spots around the bus, in its own axes: on the pavement beside
    // the door, behind it, ahead of it, and well back by the rear wheels.
    const engine::Vec3 starts[] = {{8.5f, 0, 4.4f}, {8.5f, 0, -3.0f}, {8.5f, 0, 12.0f}, {4.0f, 0, -7.0f}};
    for (int n = 0; n < 3; ++n) {
        store->set_int("levelNo", 1);
        store->set_int("busNo", n);
        ASSERT_TRUE(runtime->load_now(scene_index()));
        runtime->run_frame(1.0 / 60.0);
        engine::Object* bus = runtime->find_object("Buses/Bus" + std::to_string(n));
        ASSERT_NE(bus, nullptr);
        auto* door = bus->get<game::BusDoor>();
        engine::Object* entry = bus->find_child("BusEnterPoint");
        auto* outline = bus->find_child("Body") ? bus->find_child("Body")->get<engine::BoxCollider>() : nullptr;
        ASSERT_TRUE(door && door->leaf && entry && outline);
        const float door_z = door->leaf->local_position().z;
        const engine::Vec3 half = outline->size * 0.5f;
        for (const engine::Vec3& start : starts) {
            SCOPED_TRACE("bus " + std::to_string(n) + " from " + std::to_string(start.x) + "," +
                         std::to_string(start.z));
            engine::Object* walker = runtime->scene()->create_object("Walker");
            walker->set_position(bus->transform_point(start));
            auto* walk = walker->add<game::PickUpPassenger>();
            walk->movementSpeed = 30.0f;
            walk->man = walker->ref();
            runtime->run_frame(1.0 / 60.0);
            ASSERT_EQ(walk->pos.get(), entry) << "heads for this bus's own entry point";
            engine::Vec3 at = start;
            for (int frame = 0; frame < 60 * 20; ++frame) {
                runtime->run_frame(1.0 / 60.0);
                at = bus->inverse_transform_point(walker->position());
                // A walker's shoulders (0.3 m) stay out of the body, except in the doorway.
                const bool in_outline = std::abs(at.x) < half.x + 0.3f && std::abs(at.z) < half.z + 0.3f;
                if (in_outline) {
                    EXPECT_LT(std::abs(at.z - door_z), 0.5f) << "through the body at frame " << frame;
                }
            }
            EXPECT_LT(std::abs(at.z - door_z), 0.45f) << "ends within the doorway's width";
            EXPECT_NEAR(at.x, half.x + 0.2f, 0.3f) << "ends at the opening, on the door's side";
            walker->set_active(false);
        }
    }
}

}  // namespace
