// The parking components as a scene file configures them: registered
// names, fields set by name, references by path, buttons bound by name.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/SceneFile.h"
#include "engine/physics/Physics.h"
#include "tests/parking/ParkingFixture.h"

namespace {

using parkingtest::ParkingTest;

// Loads a whole parking scene from JSON text and checks that the named component types, fields,
// object paths and button handlers resolve to live objects. The text goes through the runtime's
// build list like a real scene, one frame runs, and the test then follows the references from the
// manager outwards. Objects that should be switched on start inactive here, and the other way
// round, so a reference that failed to resolve shows up as a wrong state.
const char* kScene = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "Circle", "components": [{"type": "UIImage", "fields": {"fill_amount": 0.25}}]},
    {"name": "Win", "active": false, "children": [{"name": "Level", "components": [{"type": "UIText"}]}]},
    {"name": "Volume", "components": [{"type": "UISlider"}]},
    {"name": "Next", "components": [{"type": "UIButton", "fields": {"on_click": [
      {"target": "Manager#GameManager", "method": "OnClickNextLevelBtn"}]}}]}
  ]},
  {"name": "Level1", "active": false},
  {"name": "Spawn1", "position": [3, 0, 4]},
  {"name": "Bus", "tag": "Player", "active": false, "components": [
    {"type": "RigidBody"}, {"type": "CollisionDetector", "fields": {"gameManager": "Manager"}}]},
  {"name": "Manager", "components": [{"type": "GameManager", "fields": {
    "spawnPoints": ["Spawn1"], "levels": ["Level1"], "buses": ["Bus"], "completefx": [null],
    "completePanel": "Canvas/Win", "parkingCircle": "Canvas/Circle", "winLevelTxt": "Canvas/Win/Level"}}]},
  {"name": "Set1"},
  {"name": "Sets", "components": [{"type": "parkingLevelManager", "fields": {"lvls": ["Set1"]}}]},
  {"name": "Timed", "active": false, "components": [
    {"type": "GamePlayParking", "fields": {"Sliderr": "Canvas/Volume", "controlSelected": "Gyro"}},
    {"type": "CounterDisplayManagerParking", "fields": {"CrntTimeText": "Canvas/Win/Level"}},
    {"type": "FinishPointParking", "fields": {"parkingProgress": "Canvas/Circle"}},
    {"type": "BusParkingHurdleScript"},
    {"type": "BusExploded", "fields": {"BusExplosion": "Level1"}}]}
]})";

TEST_F(ParkingTest, TheComponentsLoadFromASceneFileWithTheirReferences) {
    // The scene text names a RigidBody, so the physics types must be registered before it is
    // loaded.
    engine::register_physics_components(engine::Registry::of(*runtime));
    // Level 1 makes the manager pick the first entry of its lists, the only one this scene gives
    // them.
    store->set_int(game::keys::parking_level_no, 1);
    runtime->set_build_list({{"Parking", ""}}, [](engine::Scene& s, const engine::SceneEntry&, std::string& error) {
        return engine::load_scene_text(s, kScene, "parking.json", "", error);
    });
    ASSERT_TRUE(runtime->load_now(0));
    frames(1);

    auto* manager = runtime->find_object("Manager")->get<game::GameManager>();
    ASSERT_NE(manager, nullptr);
    // The file has Bus and Level1 inactive, so the manager must have found both through its lists.
    EXPECT_TRUE(runtime->find_object("Bus")->active());
    EXPECT_TRUE(runtime->find_object("Level1")->active());
    // 3 is the x of Spawn1; the file gives the bus no position of its own.
    EXPECT_NEAR(runtime->find_object("Bus")->position().x, 3.0f, 1e-5f);
    // The field names just the object, yet it holds the GameManager component found on it.
    EXPECT_EQ(runtime->find_object("Bus")->get<game::CollisionDetector>()->gameManager.get(), manager);
    EXPECT_FLOAT_EQ(manager->parkingCircle->fill_amount, 0.25f);

    // The part of the target after the # names the component and the method is looked up by name,
    // so firing the button moves the saved level from 1 to 2.
    runtime->find_object("Canvas/Next")->get<engine::Button>()->on_click.fire();
    EXPECT_EQ(store->get_int(game::keys::parking_level_no), 2);

    auto* timed = runtime->find_object("Timed")->get<game::GamePlayParking>();
    ASSERT_NE(timed, nullptr);
    EXPECT_EQ(timed->Sliderr.get(), runtime->find_object("Canvas/Volume")->get<engine::Slider>());
    EXPECT_EQ(timed->controlSelected, "Gyro");
    // Set1 is active in the file, so it was the level manager that switched it off.
    EXPECT_FALSE(runtime->find_object("Set1")->active()) << "no level is saved for the timed sets";
}

}  // namespace
