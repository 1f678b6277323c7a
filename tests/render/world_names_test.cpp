// The world renderer works out once what a renderer's names stand for (its
// mesh, texture or model and the model's parts). These tests change those
// names, the models and the scene while the window runs, and check that the
// last frame is exactly the picture of a run that had the new state from
// its start.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/FrameScreenshot.h"
#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/render/Window.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "engine/view/Models.h"
#include "engine/view/ViewComponents.h"
#include "tests/common/Display.h"
#include "tests/render/RenderScenes.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

using namespace engine;
namespace fs = std::filesystem;

using Build = std::function<void(Scene&)>;
using Change = std::function<void(Runtime&)>;

constexpr std::uint64_t kChangeFrame = 3;

// A lit street corner: ground, a wall behind, and the thing under test.
void stage(Scene& s) {
    render_test::sun(s)->get<SkySettings>()->fog = false;
    render_test::camera(s, "Camera", {0.0f, 3.0f, -8.0f}, {12.0f, 0.0f, 0.0f});
    render_test::mesh(s, "Ground", "plane", {0, 0, 0}, {60, 1, 60}, Vec3(0.55f, 0.6f, 0.5f));
    render_test::mesh(s, "Wall", "box", {0, 2, 6}, {12, 4, 0.5f}, Vec3(0.7f, 0.6f, 0.5f), "checker", 2.0f);
}

Object* thing(Scene& s, const char* mesh, const char* texture = "") {
    return render_test::mesh(s, "Thing", mesh, {0.0f, 1.2f, 0.0f}, {2.0f, 2.0f, 2.0f}, Vec3(0.9f, 0.3f, 0.2f),
                             texture);
}

MeshView& view_of(Runtime& r, const char* name = "Thing") { return *r.find_object(name)->get<MeshView>(); }

Model two_parts(const std::string& name, Vec3 top_colour, float top_yaw) {
    ModelPart base;
    base.mesh = "box";
    base.scale = {1.0f, 0.5f, 1.0f};
    base.tinted = true;
    ModelPart top;
    top.mesh = "cylinder";
    top.position = {0.0f, 0.6f, 0.0f};
    top.euler = {0.0f, top_yaw, 20.0f};
    top.scale = {0.6f, 0.6f, 0.6f};
    top.color = top_colour;
    top.texture = "checker";
    return {name, {base, top}};
}

void add_model(Model model) {
    std::string error;
    ASSERT_TRUE(model_registry().add(std::move(model), error)) << error;
}

class WorldNames : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
        char pattern[] = "/tmp/busgame-names-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Runs the first of `scenes` in the light profile (batches placed on the
    // processor) for a few frames; `change` is made as frame kChangeFrame begins.
    std::vector<std::uint8_t> render(const std::string& name, const std::vector<Build>& scenes,
                                     const Change& change = nullptr) {
        auto store = Store::in_memory();
        Runtime runtime(*store);
        register_view_components(Registry::of(runtime));
        register_ui_components(Registry::of(runtime));
        std::vector<SceneEntry> list;
        for (std::size_t i = 0; i < scenes.size(); ++i) list.push_back({"s" + std::to_string(i), "s.json"});
        runtime.set_build_list(list, [&](Scene& scene, const SceneEntry& entry, std::string&) {
            scenes[static_cast<std::size_t>(std::stoi(entry.name.substr(1)))](scene);
            return true;
        });
        EXPECT_TRUE(runtime.load_now(0));
        WindowOptions options;
        options.width = 320;
        options.height = 180;
        options.profile = RenderProfile::light;
        std::uint64_t frame = 0;
        options.hooks.add({.frame_begins = [&](Runtime& r) {
            if (++frame == kChangeFrame && change) change(r);
            return true;
        }});
        const std::string path = (fs::path(dir_) / (name + ".png")).string();
        app::FrameScreenshot screenshot(path, 8);
        screenshot.attach(options);
        EXPECT_EQ(run_window(runtime, options), 0) << name;
        EXPECT_EQ(screenshot.finish(), 0) << name;
        int width = 0, height = 0, channels = 0;
        std::uint8_t* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
        EXPECT_NE(data, nullptr) << path;
        std::vector<std::uint8_t> rgba;
        if (data) {
            rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
            stbi_image_free(data);
        }
        return rgba;
    }

    std::string dir_;
};

struct NameCase {
    const char* what;
    Build before;  // the scene as it starts
    Change change;  // made while it runs
    Build after;   // the same scene built as it ends up
};

TEST_F(WorldNames, ChangedNamesDrawWhatTheyNowSay) {
    add_model(two_parts("test_names_model", Vec3(0.2f, 0.4f, 0.9f), 30.0f));
    const std::vector<NameCase> cases = {
        {"basic mesh to another",
         [](Scene& s) { stage(s); thing(s, "box"); },
         [](Runtime& r) { view_of(r).mesh = "sphere"; },
         [](Scene& s) { stage(s); thing(s, "sphere"); }},
        {"texture given",
         [](Scene& s) { stage(s); thing(s, "box"); },
         [](Runtime& r) { view_of(r).texture = "checker"; },
         [](Scene& s) { stage(s); thing(s, "box", "checker"); }},
        {"texture changed",
         [](Scene& s) { stage(s); thing(s, "box", "checker"); },
         [](Runtime& r) { view_of(r).texture = "star"; },
         [](Scene& s) { stage(s); thing(s, "box", "star"); }},
        {"texture taken away",
         [](Scene& s) { stage(s); thing(s, "box", "checker"); },
         [](Runtime& r) { view_of(r).texture = ""; },
         [](Scene& s) { stage(s); thing(s, "box"); }},
        {"basic mesh to a model",
         [](Scene& s) { stage(s); thing(s, "box"); },
         [](Runtime& r) { view_of(r).mesh = "test_names_model"; },
         [](Scene& s) { stage(s); thing(s, "test_names_model"); }},
        // The texture is not looked at while a model shows: it must be when the mesh is basic again.
        {"model to a textured basic mesh",
         [](Scene& s) { stage(s); thing(s, "test_names_model"); },
         [](Runtime& r) {
             view_of(r).texture = "checker";
             view_of(r).mesh = "cylinder";
         },
         [](Scene& s) { stage(s); thing(s, "cylinder", "checker"); }},
        // A renderer made where one was let go may well get its address.
        {"renderer replaced by another",
         [](Scene& s) { stage(s); thing(s, "box", "checker"); },
         [](Runtime& r) {
             r.destroy(r.find_object("Thing"));
             Object* fresh = thing(*r.scene(), "sphere");
             fresh->set_name("Fresh");
             fresh->get<MeshView>()->color = Vec3(0.2f, 0.8f, 0.3f);
         },
         [](Scene& s) {
             stage(s);
             thing(s, "sphere")->get<MeshView>()->color = Vec3(0.2f, 0.8f, 0.3f);
         }},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = render("before", {c.before});
        const auto changed = render("changed", {c.before}, c.change);
        const auto after = render("after", {c.after});
        ASSERT_FALSE(after.empty());
        ASSERT_NE(before, after) << "the change shows";
        EXPECT_TRUE(changed == after) << "changed while running, it looks as if built that way";
    }
}

TEST_F(WorldNames, ModelPartsFollowTheRegistryAndOutliveTheScene) {
    const Build one = [](Scene& s) { stage(s); thing(s, "test_parts_model"); };
    // Another scene with the same model, turned and somewhere else, and a second model.
    const Build two = [](Scene& s) {
        stage(s);
        Object* o = thing(s, "test_parts_model");
        o->set_local_position({1.5f, 1.0f, 1.0f});
        o->set_local_euler({0.0f, 50.0f, 0.0f});
        render_test::mesh(s, "Other", "test_parts_other", {-2.0f, 1.0f, 0.0f}, Vec3(1.5f), Vec3(1.0f));
    };
    add_model(two_parts("test_parts_other", Vec3(0.9f, 0.9f, 0.2f), 0.0f));

    add_model(two_parts("test_parts_model", Vec3(0.2f, 0.4f, 0.9f), 30.0f));
    const auto first = render("first", {one});
    const auto second_fresh = render("second_fresh", {two});
    const auto second_after_first = render("second_after_first", {one, two}, [](Runtime& r) { r.load_scene(1); });
    ASSERT_NE(first, second_fresh);
    EXPECT_TRUE(second_after_first == second_fresh) << "the next scene draws its models as a fresh start does";

    // The model is replaced while it shows: its new parts are drawn.
    const auto replaced = render("replaced", {one}, [](Runtime&) {
        add_model(two_parts("test_parts_model", Vec3(0.9f, 0.1f, 0.6f), 75.0f));
    });
    const auto new_fresh = render("new_fresh", {one});
    ASSERT_NE(first, new_fresh) << "the new parts look different";
    EXPECT_TRUE(replaced == new_fresh);
}

// One-sided shapes are lit on the side the camera is on: a camera that
// passes through a wall of one sign sees it lit as a fresh start there does.
TEST_F(WorldNames, FlatMeshesTurnToTheCameraThatCrossesThem) {
    const auto build = [](float z) {
        return [z](Scene& s) {
            render_test::sun(s)->get<SkySettings>()->fog = false;
            render_test::camera(s, "Camera", {0.0f, 2.0f, z}, {0.0f, z < 0.0f ? 0.0f : 180.0f, 0.0f});
            render_test::mesh(s, "Ground", "plane", {0, 0, 0}, {60, 1, 60}, Vec3(0.55f, 0.6f, 0.5f));
            Object* sign = render_test::mesh(s, "Sign", "quad", {0.0f, 2.0f, 0.0f}, {4.0f, 3.0f, 1.0f},
                                             Vec3(0.9f, 0.8f, 0.3f), "checker");
            sign->set_local_euler({0.0f, 15.0f, 0.0f});
        };
    };
    const auto crossed = render("crossed", {build(-6.0f)}, [](Runtime& r) {
        Object* camera = r.find_object("Camera");
        camera->set_local_position({0.0f, 2.0f, 6.0f});
        camera->set_local_euler({0.0f, 180.0f, 0.0f});
    });
    const auto there = render("there", {build(6.0f)});
    const auto here = render("here", {build(-6.0f)});
    ASSERT_NE(here, there);
    EXPECT_TRUE(crossed == there);
}

}  // namespace
