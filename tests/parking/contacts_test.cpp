// The parking modes' contacts through real physics: a bus falling onto a
// solid obstacle or the target reaches the GameManager through its
// CollisionDetector, and one driving into an obstacle's trigger volume
// fails the timed level. The falls are short and the frames fixed, so the
// runs are the same every time.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/RigidBody.h"
#include "engine/ui/Ui.h"
#include "game/GameComponents.h"
#include "game/parking/BusExploded.h"
#include "game/parking/BusParkingHurdleScript.h"
#include "game/parking/CollisionDetector.h"
#include "game/parking/GameManager.h"
#include "game/parking/GamePlayParking.h"
#include "game/state/SavedKeys.h"
#include "game/state/Tags.h"
#include "tests/physics/PhysicsFixture.h"

namespace {

using engine::Object;
using phystest::PhysicsTest;

// Runs the parking components on the physics fixture, so contacts come from falling bodies instead
// of direct handler calls.
class ParkingContacts : public PhysicsTest {
protected:
    // The base set-up goes first, because both registrations need the runtime's registry.
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::register_ui_components(engine::Registry::of(*runtime));
        game::register_components(engine::Registry::of(*runtime));
    }
    // The bus falls from 2 m onto a block with `tag`, under a GameManager of one level.
    void drop_bus_on(const char* tag) {
        start([tag](engine::Scene& s) {
            Object* block = box(s, "Block", {0, 0.5f, 0}, {6, 1, 6});
            block->set_tag(tag);
            // Stands exactly where the bus is created, so when GameManager moves the bus to its
            // spawn point the height of the fall does not change.
            Object* spawn = s.create_object("Spawn");
            spawn->set_position({0, 3, 0});
            Object* level = s.create_object("Level1");
            Object* fx = s.create_object("FailFx");
            fx->set_active(false);
            Object* bus = box(s, "Bus", {0, 3, 0}, {2, 1, 4});
            bus->set_tag(game::tags::player);
            body(bus);
            // Nothing is saved for level or bus, so the manager plays level 1 with bus 0, the
            // single entries given here. Panels, texts and music stay unassigned, as these tests
            // look at what the contact itself causes.
            auto* m = s.create_object("GameManager")->add<game::GameManager>();
            m->spawnPoints = {spawn->ref()};
            m->levels = {level->ref()};
            m->buses = {bus->ref()};
            m->completefx = {s.create_object("CompleteFx")->ref()};
            m->failfx = fx->ref();
            bus->add<game::CollisionDetector>()->gameManager = m;
        });
    }
    // Looks the object up by name and dereferences the result, so drop_bus_on must have run.
    game::GameManager& manager() const { return *get<game::GameManager>("GameManager"); }
};

TEST_F(ParkingContacts, LandingOnAnObstacleFailsWithTheEffectOnTheObstacle) {
    drop_bus_on(game::tags::fail_point);
    frames(90);
    EXPECT_TRUE(manager().decided());
    EXPECT_TRUE(find("FailFx")->active());
    // 0.5 is the height of the block's centre. The bus comes to rest higher up, so this tells the
    // obstacle's position from the bus's.
    EXPECT_NEAR(find("FailFx")->position().y, 0.5f, 1e-4f);
    EXPECT_FALSE(manager().onGameComplete);
}

TEST_F(ParkingContacts, LandingOnTheTargetCompletes) {
    drop_bus_on(game::tags::target_point);
    frames(90);
    EXPECT_TRUE(manager().onGameComplete);
    EXPECT_FALSE(find("FailFx")->active());
    // Level 1 was played, so the flag written is that of level 2, even though this scene has one
    // level.
    EXPECT_EQ(store->get_int(game::keys::parking_level_unlock(2)), 1);
}

TEST_F(ParkingContacts, LandingOnAnUntaggedBlockDoesNothing) {
    drop_bus_on("");
    frames(90);
    EXPECT_FALSE(manager().decided());
}

TEST_F(ParkingContacts, FallingThroughAnObstacleVolumeFailsTheTimedLevel) {
    store->set_int(game::keys::level_no, 1);
    start([](engine::Scene& s) {
        ground(s);
        // The volume hangs at height 2, between the start point at 4 and the ground. Being a
        // trigger it does not stop the bus, which passes through it on the way down.
        trigger(s, "Barrier", {0, 2, 0}, {4, 1, 4})->add<game::BusParkingHurdleScript>();
        Object* level = s.create_object("Level1");
        Object* start_point = s.create_object("Start", level);
        start_point->set_tag(game::tags::start_point);
        // Same position as the bus, so placing the bus on its start point leaves the fall
        // unchanged.
        start_point->set_position({0, 4, 0});
        Object* bus = box(s, "Bus", {0, 4, 0}, {2, 1, 4});
        bus->set_tag(game::tags::player);
        body(bus);
        Object* panel = s.create_object("FailPanel");
        panel->set_active(false);
        Object* explosion = s.create_object("Explosion");
        explosion->set_active(false);
        Object* gameplay = s.create_object("GamePlay");
        auto* c = gameplay->add<game::GamePlayParking>();
        c->buses = {bus->ref()};
        c->lvls = {level->ref()};
        c->levelFailPanel = panel->ref();
        gameplay->add<game::BusExploded>()->BusExplosion = explosion->ref();
    });
    frames(90);
    EXPECT_TRUE(find("FailPanel")->active());
    EXPECT_TRUE(find("Explosion")->active());
    // A timed fail stops time, whereas a fail in the parking mode leaves the scale at 1.
    EXPECT_EQ(runtime->time_scale(), 0.0f);
}

}  // namespace
