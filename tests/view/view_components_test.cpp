/*
 * Tests the view components from two sides. Some tests build objects in code and ask which camera
 * draws the world, or what matrices and lens values come out of it; the others load scene text and
 * look at the resulting fields or the error message. The fixture registers the components with its
 * runtime first, since the loader has to know their type names. Models go into the shared
 * model_registry(), which outlives each test, so names added here remain taken.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/content/Registry.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "engine/view/Camera.h"
#include "engine/view/Lighting.h"
#include "engine/view/MeshView.h"
#include "engine/view/Models.h"
#include "engine/view/ViewComponents.h"

namespace {

using namespace engine;

// Member order matters: the runtime refers to the store and both scenes to the runtime. Members
// are destroyed in reverse, so the scenes go first and the store last.
class ViewScene : public ::testing::Test {
protected:
    void SetUp() override { register_view_components(Registry::of(runtime)); }

    // Gives the object a camera of the given depth and returns the object, not the camera, so a
    // test can switch either of them.
    Object* camera(const char* name, int depth, Object* parent = nullptr) {
        Object* o = scene.create_object(name, parent);
        o->add<Camera>()->depth = depth;
        return o;
    }
    // Loads scene-file text into a fresh scene; false with the loader's message.
    bool load(const std::string& text, std::string& error) {
        // Replaces the scene of an earlier load, so pointers taken from that one are dead after
        // this call.
        loaded = std::make_unique<Scene>(&runtime, "loaded", 0);
        return load_scene_text(*loaded, text, "view.json", "", error);
    }

    std::unique_ptr<Store> store = Store::in_memory();
    Runtime runtime{*store};
    Scene scene{&runtime, "view", 0};
    std::unique_ptr<Scene> loaded;
};

TEST_F(ViewScene, TheHighestEnabledCameraOnAnActiveObjectDrawsTheWorld) {
    // A scene without cameras gives null.
    EXPECT_EQ(world_camera(scene), nullptr);
    Object* low = camera("Low", 0);
    Object* first_high = camera("High", 5);
    Object* second_high = camera("AlsoHigh", 5);
    Object* holder = scene.create_object("Holder");
    Object* hidden = camera("Hidden", 9, holder);
    Object* disabled = camera("Disabled", 8);
    disabled->get<Camera>()->set_enabled(false);
    scene.go_live();
    // Hidden has the greatest depth, 9, and is itself active; it drops out through its parent
    // alone. Disabled, at 8, is out through its component. That leaves the two cameras at 5.
    holder->set_active(false);

    EXPECT_EQ(world_camera(scene), first_high->get<Camera>()) << "the first in scene order among equals";
    first_high->set_active(false);
    EXPECT_EQ(world_camera(scene), second_high->get<Camera>());
    second_high->get<Camera>()->set_enabled(false);
    EXPECT_EQ(world_camera(scene), low->get<Camera>());
    holder->set_active(true);
    EXPECT_EQ(world_camera(scene), hidden->get<Camera>()) << "activating a parent switches the view";
    disabled->get<Camera>()->set_enabled(true);
    // Enabled again, the camera at depth 8 still loses to the one at 9.
    EXPECT_EQ(world_camera(scene), hidden->get<Camera>());
}

TEST_F(ViewScene, ViewSpaceHasTheCamerasRightAndUpAndLooksDownMinusZ) {
    Object* cam = camera("Cam", 0);
    cam->set_local_position({10.0f, 2.0f, -5.0f});
    // The scale must not reach the view matrix: a point 4 m ahead has to come out at z = -4, not
    // at a third of that.
    cam->set_local_scale({3.0f, 3.0f, 3.0f});
    for (float yaw : {0.0f, 90.0f, 217.0f}) {
        cam->set_yaw(yaw);
        const Mat4 view = view_matrix(*cam);
        const auto to_view = [&](Vec3 world) { return Vec3(view * glm::vec4(world, 1.0f)); };
        const Vec3 eye = cam->position();
        const Vec3 ahead = to_view(eye + cam->forward() * 4.0f);
        const Vec3 right = to_view(eye + cam->right());
        const Vec3 up = to_view(eye + cam->up());
        EXPECT_NEAR(glm::length(to_view(eye)), 0.0f, 1e-4f);
        EXPECT_NEAR(ahead.z, -4.0f, 1e-4f) << "yaw " << yaw;
        EXPECT_NEAR(right.x, 1.0f, 1e-4f) << "yaw " << yaw;
        EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "yaw " << yaw;
    }
}

TEST_F(ViewScene, BadLensValuesAreMadeSafe) {
    struct Case {
        float fov, near_clip, far_clip;
        Lens expected;
    };
    // The rows cover values kept as they are, a view angle held to 1..179, a near plane of -1
    // replaced by 0.3, and values that are not finite. A far plane that is not beyond the near
    // one, or is infinite, becomes 1000 times the near one: 2 gives 2000 and 0.3 gives 300.
    const Case cases[] = {
        {60.0f, 0.3f, 1000.0f, {60.0f, 0.3f, 1000.0f}},
        {0.0f, -1.0f, 500.0f, {1.0f, 0.3f, 500.0f}},
        {300.0f, 2.0f, 1.0f, {179.0f, 2.0f, 2000.0f}},
        {NAN, NAN, INFINITY, {60.0f, 0.3f, 300.0f}},
    };
    Camera cam;
    for (const Case& c : cases) {
        cam.field_of_view = c.fov;
        cam.near_clip = c.near_clip;
        cam.far_clip = c.far_clip;
        const Lens lens = lens_of(cam);
        EXPECT_FLOAT_EQ(lens.fov_degrees, c.expected.fov_degrees);
        EXPECT_FLOAT_EQ(lens.near_clip, c.expected.near_clip);
        EXPECT_FLOAT_EQ(lens.far_clip, c.expected.far_clip);
    }
}

// The field of view spans the shorter side, so a phone turned upright still
// shows as much of the road across as it did lying down.
TEST_F(ViewScene, FieldOfViewSpansTheShorterSideOfTheScreen) {
    Camera cam;
    cam.field_of_view = 60.0f;
    // Reads both half angles back out of the projection matrix, so the test measures what is drawn
    // rather than repeating the formula.
    const auto half_angles = [&](float aspect) {
        const Mat4 p = projection_matrix(cam, aspect);
        // p[0][0] = 1 / tan(horizontal half angle), p[1][1] = 1 / tan(vertical half angle).
        return Vec2(glm::degrees(std::atan(1.0f / p[0][0])), glm::degrees(std::atan(1.0f / p[1][1])));
    };
    EXPECT_NEAR(half_angles(16.0f / 9.0f).y, 30.0f, 1e-3f) << "landscape: vertical";
    EXPECT_NEAR(half_angles(9.0f / 16.0f).x, 30.0f, 1e-3f) << "portrait: horizontal";
    EXPECT_NEAR(half_angles(1.0f).x, 30.0f, 1e-3f);
    // For 9:16 the vertical half angle has the tangent tan(30) * 16 / 9 = 1.026, about 45.7
    // degrees, so the full angle is about 91.5.
    EXPECT_NEAR(vertical_field_of_view(cam, 9.0f / 16.0f), 2.0f * half_angles(9.0f / 16.0f).y, 1e-3f);
    cam.field_of_view = 170.0f;
    // On a screen ten times as tall as wide, tan(85) * 10 is about 114, which makes a full angle
    // just below 179 degrees.
    EXPECT_LE(vertical_field_of_view(cam, 0.1f), 179.0f) << "never a full half turn";
}

TEST_F(ViewScene, SceneFilesConfigureTheViewComponents) {
    std::string error;
    ModelPart trunk;
    trunk.mesh = "cylinder";
    // The model must be registered before the load, because the loader refuses a mesh name that is
    // unknown at that moment.
    ASSERT_TRUE(model_registry().add({"test_tree", {trunk}}, error)) << error;
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "Sun", "rotation": [50, 30, 0], "components": [
            {"type": "DirectionalLight", "fields": {"intensity": 1.2, "shadow_distance": 90}},
            {"type": "SkySettings", "fields": {"fog_start": 20, "fog_end": 120, "top_color": [0.1, 0.2, 0.9]}}]},
        {"name": "Cam", "components": [{"type": "Camera", "fields": {"field_of_view": 45, "depth": 2, "sky": false}}]},
        {"name": "Road", "scale": [8, 1, 100], "components": [
            {"type": "MeshView", "fields": {"mesh": "plane", "texture": "checker", "texture_tiling": 8,
                                                "color": [0.9, 0.9, 0.9], "cast_shadows": false}}]},
        {"name": "Tree", "components": [{"type": "MeshView", "fields": {"mesh": "test_tree", "emission": 0.5}}]}
    ]})",
                     error))
        << error;
    auto* light = loaded->find("Sun")->get<DirectionalLight>();
    EXPECT_FLOAT_EQ(light->intensity, 1.2f);
    EXPECT_FLOAT_EQ(light->shadow_distance, 90.0f);
    auto* sky = loaded->find("Sun")->get<SkySettings>();
    EXPECT_FLOAT_EQ(sky->fog_end, 120.0f);
    EXPECT_FLOAT_EQ(sky->top_color.z, 0.9f);
    auto* cam = loaded->find("Cam")->get<Camera>();
    EXPECT_EQ(cam->depth, 2);
    EXPECT_FALSE(cam->sky);
    auto* road = loaded->find("Road")->get<MeshView>();
    EXPECT_EQ(road->mesh.name, "plane");
    EXPECT_EQ(road->texture.name, "checker");
    EXPECT_FLOAT_EQ(road->texture_tiling, 8.0f);
    EXPECT_FALSE(road->cast_shadows);
    EXPECT_EQ(loaded->find("Tree")->get<MeshView>()->mesh.name, "test_tree");
    // The world's light and sky are looked up after the scene has gone live.
    loaded->go_live();
    EXPECT_EQ(world_light(*loaded), light);
    EXPECT_EQ(world_sky(*loaded), sky);
}

TEST_F(ViewScene, UnknownMeshesAndPicturesFailTheLoadNamingTheField) {
    struct Case {
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {R"({"mesh": "blob"})", "SCENE: [view.json] 'Thing'.mesh: unknown mesh 'blob'"},
        {R"({"mesh": 4})", "SCENE: [view.json] 'Thing'.mesh: expected a string"},
        {R"({"texture": "marble"})", "SCENE: [view.json] 'Thing'.texture: unknown picture 'marble'"},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::string text = std::string(R"({"objects": [{"name": "Thing", "components": [)") +
                                 R"({"type": "MeshView", "fields": )" + c.fields + "}]}]}";
        EXPECT_FALSE(load(text, error)) << c.fields;
        // rfind with position 0 can match only at the start, so this checks a prefix and leaves
        // the rest of the message free.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST_F(ViewScene, ModelsAreCheckedWhenTheyAreRegistered) {
    struct Case {
        Model model;
        const char* problem;  // empty: accepted
    };
    ModelPart good;
    good.mesh = "cylinder";
    // Each copy differs from the good part in one thing, so a refusal can have only that cause.
    ModelPart no_mesh = good, bad_picture = good, bad_number = good;
    no_mesh.mesh = "tree";
    bad_picture.texture = "marble";
    bad_number.scale.y = NAN;
    // Parts are counted from 0: the second part of "nested" is reported as part 1. "tree" is
    // refused there because a part must use a basic mesh, not another model.
    const Case cases[] = {
        {{"signpost", {good, good}}, ""},
        {{"", {good}}, "is empty or a basic mesh"},
        {{"box", {good}}, "is empty or a basic mesh"},
        {{"nested", {good, no_mesh}}, "part 1: mesh 'tree' is not a basic mesh"},
        {{"painted", {bad_picture}}, "part 0: unknown picture 'marble'"},
        {{"broken", {bad_number}}, "part 0: a number is not finite"},
    };
    for (const Case& c : cases) {
        std::string error;
        const bool accepted = model_registry().add(c.model, error);
        EXPECT_EQ(accepted, std::string(c.problem).empty()) << c.model.name;
        if (!accepted) {
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        }
        // A refused model must leave no entry behind. This holds for "box" too: basic meshes are
        // not found in the model registry.
        EXPECT_EQ(model_registry().find(c.model.name) != nullptr, accepted) << c.model.name;
    }
    EXPECT_EQ(model_registry().find("signpost")->parts.size(), 2u);
    MeshName name;
    std::string error;
    EXPECT_TRUE(FieldTraits<MeshName>::set(name, Value(std::string("signpost")), error))
        << "registered models are meshes";
}

}  // namespace
