// The cameras as a scene file configures them: registered names, fields
// set by name, references by path.
#include <string>

#include "engine/content/SceneFile.h"
#include "engine/input/InputComponents.h"
#include "engine/physics/Physics.h"
#include "engine/vehicle/VehicleComponents.h"
#include "game/cameras/CameraRotator.h"
#include "game/cameras/MySmoothFollow.h"
#include "game/cameras/SmoothFollowCustoms.h"
#include "tests/cameras/CameraFixture.h"

namespace camtest {
namespace {

// One bus shared by three cameras, each on its own object. The configured numbers are chosen to be
// recognisable afterwards, so the test can tell a value taken from the text from one that a
// component sets for itself. mySteer names an object, not a component.
const char* kScene = R"({"objects": [
  {"name": "Bus", "tag": "Player", "position": [4, 0, 6],
   "components": [{"type": "RigidBody"}],
   "children": [{"name": "BackCamObj", "position": [0, 3, -6]}]},
  {"name": "Wheel", "components": [{"type": "OnScreenSteeringWheel"}]},
  {"name": "Orbit", "position": [0, 9, 0], "components": [
    {"type": "Camera"},
    {"type": "CameraRotator", "fields": {"mySteer": "Wheel", "MyPositions": [[0, 0, 0], [1, 2, 3]],
                                         "Pause": false, "lerpTime": 2, "yOffset": 1.5, "cameraSpeed": 0.5,
                                         "yMinLimit": 5, "yMaxLimit": 60}}]},
  {"name": "Custom", "components": [
    {"type": "Camera"},
    {"type": "SmoothFollowCustoms", "fields": {"offset": [0, 1, 2], "Positionssss": 3, "height": 8}}]},
  {"name": "Trail", "components": [
    {"type": "Camera"},
    {"type": "MySmoothFollow", "fields": {"distance": 20, "heightDamping": 1}}]}
]})";

class CameraSceneFile : public CameraTest {
protected:
    // The base SetUp comes first because it creates the runtime whose registry is extended here.
    // The scene text also names types such as RigidBody and OnScreenSteeringWheel, which have to
    // be known before it is loaded.
    void SetUp() override {
        CameraTest::SetUp();
        engine::register_input_components(engine::Registry::of(*runtime));
        engine::register_physics_components(engine::Registry::of(*runtime));
        engine::register_vehicle_components(engine::Registry::of(*runtime));
    }
};

TEST_F(CameraSceneFile, CamerasLoadFromASceneAndFindTheBus) {
    start([](Scene& s) {
        std::string error;
        // The loader's own message is streamed, so a mistake in the text shows its cause.
        ASSERT_TRUE(engine::load_scene_text(s, kScene, "cameras.json", "", error)) << error;
    });
    // Enough frames for the delayed search of the CameraRotator, which runs in the fourth.
    frames(4);
    auto* orbit = find("Orbit")->get<game::CameraRotator>();
    auto* custom = find("Custom")->get<game::SmoothFollowCustoms>();
    auto* trail = find("Trail")->get<game::MySmoothFollow>();
    ASSERT_NE(orbit, nullptr);
    ASSERT_NE(custom, nullptr);
    ASSERT_NE(trail, nullptr);
    Object* bus_obj = find("Bus");

    EXPECT_EQ(orbit->mySteer.get(), find("Wheel"));
    EXPECT_EQ(orbit->Length, 2);
    // Pause from the text survives the scene start, and four frames are far too few for the
    // opening phase to end.
    EXPECT_FALSE(orbit->Pause);
    EXPECT_EQ(orbit->yMaxLimit, 60);
    EXPECT_EQ(orbit->target.get(), bus_obj);

    EXPECT_EQ(custom->target.get(), bus_obj);
    EXPECT_EQ(custom->CarRigidBody.object(), bus_obj);
    EXPECT_EQ(custom->height, 5.0f) << "bus 0's height replaces the configured one";
    // The bus at (4, 0, 6) plus the configured offset (0, 1, 2).
    EXPECT_VEC3_NEAR(custom->pos, Vec3(4.0f, 1.0f, 8.0f), 1e-5f);

    EXPECT_EQ(trail->distance, 20.0f);
    EXPECT_EQ(trail->backCamObj.get(), find("Bus/BackCamObj"));
    // The configured distance of 20 holds until a view is chosen; this call replaces it with 12.
    trail->ChangeCamera();
    EXPECT_EQ(trail->distance, 12.0f);
}

}  // namespace
}  // namespace camtest
