#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/FrameBench.h"
#include "app/FrameScreenshot.h"
#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/render/WorldRenderer.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "engine/view/Models.h"
#include "engine/view/ViewComponents.h"
#include "tests/common/Display.h"
#include "tests/render/RenderScenes.h"

#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

using namespace engine;
namespace fs = std::filesystem;

struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    glm::ivec3 at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    int brightness(int x, int y) const {
        const glm::ivec3 c = at(x, y);
        return c.r + c.g + c.b;
    }
    // How many pixels are darker, and how many brighter, than in `other` by
    // more than the given steps of summed brightness.
    std::pair<std::size_t, std::size_t> darker_brighter(const Shot& other, int darker_by, int brighter_by) const {
        std::size_t darker = 0, brighter = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int d = brightness(x, y) - other.brightness(x, y);
                darker += d < -darker_by;
                brighter += d > brighter_by;
            }
        return {darker, brighter};
    }
};

// Renders a scene built in code through the real window loop into a PNG.
// BUSGAME_RENDER_SHOTS=<folder> keeps the pictures for a look.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
        char pattern[] = "/tmp/busgame-render-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Builds the scene, lets `adjust` change it once it is live, and renders.
    Shot render(const std::string& name, const std::function<void(Scene&)>& build,
                const std::function<void(Runtime&)>& adjust = nullptr, int width = 1280, int height = 720,
                float world_scale = 1.0f) {
        auto store = Store::in_memory();
        Runtime runtime(*store);
        register_view_components(Registry::of(runtime));
        register_ui_components(Registry::of(runtime));
        runtime.set_build_list({{name, name + ".json"}}, [&](Scene& scene, const SceneEntry&, std::string&) {
            build(scene);
            return true;
        });
        EXPECT_TRUE(runtime.load_now(0));
        if (adjust) adjust(runtime);
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.world_scale = world_scale;
        options.profile = profile_;
        const std::string path = (fs::path(dir_) / (name + ".png")).string();
        options.hooks.add({.frame_begins = [&](Runtime& r) {
            window_stats(r, stats_);
            if (each_frame_) each_frame_(r);
            return true;
        }});
        app::FrameScreenshot screenshot(path, frames_);
        screenshot.attach(options);
        EXPECT_EQ(run_window(runtime, options), 0) << name;
        EXPECT_EQ(screenshot.finish(), 0) << name;
        Shot shot;
        int channels = 0;
        std::uint8_t* data = stbi_load(path.c_str(), &shot.width, &shot.height, &channels, 4);
        EXPECT_NE(data, nullptr) << path;
        if (data) {
            shot.rgba.assign(data, data + static_cast<std::size_t>(shot.width) * shot.height * 4);
            stbi_image_free(data);
        }
        if (const char* keep = std::getenv("BUSGAME_RENDER_SHOTS"); keep && *keep) {
            std::error_code ec;
            fs::create_directories(keep, ec);
            fs::copy_file(path, fs::path(keep) / (name + ".png"), fs::copy_options::overwrite_existing, ec);
        }
        return shot;
    }

    std::string dir_;
    WorldStats stats_;  // of the frame before the last
    int frames_ = 3;
    RenderProfile profile_ = RenderProfile::automatic;
    std::function<void(Runtime&)> each_frame_;
};

TEST_F(RenderFixture, ShowcaseHasSkyAboveAndLitGroundBelow) {
    // The same checks for both ways of drawing.
    for (RenderProfile profile : {RenderProfile::full, RenderProfile::light}) {
        SCOPED_TRACE(profile == RenderProfile::full ? "full profile" : "light profile");
        profile_ = profile;
        frames_ = 3;
        each_frame_ = nullptr;
        const Shot shot = render("showcase", render_test::build_showcase);
        ASSERT_EQ(shot.width, 1280);
        ASSERT_EQ(shot.height, 720);
        // Sky at the top left, above the buildings: blue over red.
        const glm::ivec3 sky = shot.at(60, 120);
        EXPECT_GT(sky.b, sky.r + 20) << sky.r << " " << sky.g << " " << sky.b;
        // Grass in the lower left corner, above the wheel: more green than blue.
        const glm::ivec3 grass = shot.at(300, 560);
        EXPECT_GT(grass.g, grass.b + 15) << grass.r << " " << grass.g << " " << grass.b;
        EXPECT_TRUE(stats_.camera);
        EXPECT_GT(stats_.drawn, 40u);
        EXPECT_GT(stats_.casters, 20u);
    }
}

TEST_F(RenderFixture, ShadowsOnlyTakeLightAway) {
    // The same checks for both ways of drawing.
    for (RenderProfile profile : {RenderProfile::full, RenderProfile::light}) {
        SCOPED_TRACE(profile == RenderProfile::full ? "full profile" : "light profile");
        profile_ = profile;
        frames_ = 3;
        each_frame_ = nullptr;
        const Shot lit = render("shadows_off", render_test::build_showcase,
                                [](Runtime& r) { r.find_object("Sun")->get<DirectionalLight>()->shadows = false; });
        const Shot shaded = render("shadows_on", render_test::build_showcase);
        ASSERT_EQ(lit.rgba.size(), shaded.rgba.size());
        const auto [darker, brighter] = shaded.darker_brighter(lit, 30, 6);
        const std::size_t pixels = static_cast<std::size_t>(lit.width) * lit.height;
        EXPECT_GT(darker, pixels / 100) << "the buildings and the bus cast shadows";
        EXPECT_LT(brighter, pixels / 2000) << "a shadow never adds light";
    }
}

TEST_F(RenderFixture, FogFadesTheDistanceButNotTheForeground) {
    // The same checks for both ways of drawing.
    for (RenderProfile profile : {RenderProfile::full, RenderProfile::light}) {
        SCOPED_TRACE(profile == RenderProfile::full ? "full profile" : "light profile");
        profile_ = profile;
        frames_ = 3;
        each_frame_ = nullptr;
        const Shot clear = render("fog_off", render_test::build_showcase,
                                  [](Runtime& r) { r.find_object("Sun")->get<SkySettings>()->fog = false; });
        const Shot foggy = render("fog_on", render_test::build_showcase);
        // Near: the road just in front of the camera, between the wheel and the pedal.
        EXPECT_NEAR(foggy.brightness(640, 650), clear.brightness(640, 650), 6);
        // Far: the building at the end of the road, about 330 m away, moves towards the horizon colour.
        const int far_clear = clear.brightness(640, 195), far_foggy = foggy.brightness(640, 195);
        EXPECT_GT(std::abs(far_foggy - far_clear), 30) << far_clear << " -> " << far_foggy;
    }
}

TEST_F(RenderFixture, InterfaceIsDrawnOverTheWorldWhereItsRectanglesAre) {
    const Shot bare =
        render("ui_off", render_test::build_showcase, [](Runtime& r) { r.find_object("Canvas")->set_active(false); });
    const Shot full = render("ui_on", render_test::build_showcase);
    const auto differs = [&](int x0, int y0, int x1, int y1) {
        std::size_t n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += std::abs(full.brightness(x, y) - bare.brightness(x, y)) > 30;
        return n;
    };
    EXPECT_GT(differs(1040, 600, 1240, 680), 10000u) << "the orange button, bottom right";
    EXPECT_GT(differs(400, 50, 880, 90), 2000u) << "the title text, top centre";
    EXPECT_EQ(differs(200, 250, 400, 400), 0u) << "no interface in the middle left";
    // Fill amount 0.4 of a 300-unit bar: drawn up to x = 140, not beyond.
    EXPECT_GT(differs(25, 22, 135, 38), 1500u);
    EXPECT_EQ(differs(170, 22, 320, 38), 0u);
}

// The interface is found from its canvases, not by walking the world: a
// canvas deep under a world object shows, one under a switched-off object
// does not, and a canvas inside another is drawn once, with it.
TEST_F(RenderFixture, EveryCanvasIsDrawnOnceWhereverItHangs) {
    // A translucent square: drawn twice, it would come out darker.
    const auto square = [](Scene& s, Object* parent, Vec2 at) {
        auto* image = render_test::ui(s, parent, "Square", {0.0f, 1.0f}, at, {100, 100})->add<Image>();
        image->color = Vec3(0.1f, 0.2f, 0.9f);
        image->alpha = 0.5f;
    };
    // `inner_canvas` says whether the square's holder is a canvas of its own;
    // `outer` where the outer canvas hangs: "root", "deep" (under two world
    // objects) or "off" (under a switched-off one).
    const auto build = [&](const std::string& outer, bool inner_canvas) {
        return [&, outer, inner_canvas](Scene& s) {
            render_test::build_showcase(s);
            s.find("Canvas")->set_active(false);
            Object* parent = nullptr;
            if (outer != "root") {
                parent = s.create_object("Street");
                parent = s.create_object("Lamp", parent);
                if (outer == "off") parent->set_active(false);
            }
            Object* canvas = s.create_object("Overlay", parent);
            canvas->add<Canvas>();
            Object* holder = render_test::ui(s, canvas, "Holder", {0.5f, 0.5f}, {0, 0}, {1280, 720});
            if (inner_canvas) holder->add<Canvas>();
            square(s, holder, {300, -300});
        };
    };
    const Shot none = render("no_overlay", [](Scene& s) {
        render_test::build_showcase(s);
        s.find("Canvas")->set_active(false);
    });
    const Shot once = render("overlay", build("root", false));
    const Shot nested = render("nested", build("root", true));
    const Shot deep = render("deep", build("deep", true));
    const Shot off = render("switched_off", build("off", false));
    const glm::ivec3 bare = none.at(300, 420), shown = once.at(300, 420);
    ASSERT_GT(shown.b - shown.r, bare.b - bare.r + 40) << "the square shows over the world";
    EXPECT_EQ(nested.at(300, 420), shown) << "a canvas inside a canvas is drawn once";
    EXPECT_EQ(deep.at(300, 420), shown) << "a canvas under world objects shows";
    EXPECT_EQ(off.at(300, 420), bare) << "a canvas under a switched-off object does not";
}

TEST_F(RenderFixture, PortraitScreensKeepTheInterfaceAnchored) {
    const Shot shot = render("portrait", render_test::build_showcase, nullptr, 720, 1280);
    ASSERT_EQ(shot.width, 720);
    ASSERT_EQ(shot.height, 1280);
    // The button keeps to the bottom right corner, scaled by 720 / 1280.
    const glm::ivec3 button = shot.at(720 - 60, 1280 - 40);
    EXPECT_GT(button.r, 180);
    EXPECT_LT(button.b, 100);
}

// What stands still from the first frame goes into the kept shadow map at
// once; what moved goes there after it has stood still a while. The picture
// must not change when it does, and things that move keep casting.
TEST_F(RenderFixture, KeptShadowsLookLikeTheOnesDrawnEveryFrame) {
    // The same checks for both ways of drawing.
    for (RenderProfile profile : {RenderProfile::full, RenderProfile::light}) {
        SCOPED_TRACE(profile == RenderProfile::full ? "full profile" : "light profile");
        profile_ = profile;
        frames_ = 3;
        each_frame_ = nullptr;
        render("shadows_first", render_test::build_showcase);
        EXPECT_EQ(stats_.moving_casters, 0u) << "a scene that stands still is kept from its first frame";
        EXPECT_GT(stats_.casters, 20u);

        // The bus moves in its first frames, then stops.
        each_frame_ = [](Runtime& r) {
            if (r.clock().frame <= 3) r.find_object("Bus")->translate({0.0f, 0.0f, 0.5f});
        };
        frames_ = 12;
        const Shot moving = render("shadows_stopped", render_test::build_showcase);
        EXPECT_EQ(stats_.moving_casters, 1u) << "the bus has not stood still for long yet";
        frames_ = 45;
        const Shot kept = render("shadows_kept", render_test::build_showcase);
        EXPECT_EQ(stats_.moving_casters, 0u);
        EXPECT_GT(stats_.casters, 20u);
        EXPECT_FALSE(stats_.still_shadows_redrawn) << "nothing changed, nothing drawn again";
        ASSERT_EQ(moving.rgba.size(), kept.rgba.size());
        std::size_t different = 0;
        for (int y = 0; y < moving.height; ++y)
            for (int x = 0; x < moving.width; ++x)
                different += std::abs(moving.brightness(x, y) - kept.brightness(x, y)) > 3;
        EXPECT_LT(different, moving.rgba.size() / 4 / 1000);

        // The bus drives on: it casts from the moving map while the rest stays kept.
        each_frame_ = [](Runtime& r) { r.find_object("Bus")->translate({0.0f, 0.0f, 0.05f}); };
        render("shadows_bus", render_test::build_showcase);
        EXPECT_EQ(stats_.moving_casters, 1u);
        EXPECT_FALSE(stats_.still_shadows_redrawn);
    }
}

// Software renderers draw the world at a lower resolution; the interface
// stays sharp and the world looks the same, only softer.
TEST_F(RenderFixture, LowerWorldResolutionKeepsTheInterfaceSharp) {
    const Shot full = render("scale_full", render_test::build_showcase);
    const Shot half = render("scale_half", render_test::build_showcase, nullptr, 1280, 720, 0.5f);
    ASSERT_EQ(full.rgba.size(), half.rgba.size());
    const auto mean_difference = [&](int x0, int y0, int x1, int y1) {
        double sum = 0.0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += std::abs(full.brightness(x, y) - half.brightness(x, y));
        return sum / ((x1 - x0) * (y1 - y0));
    };
    EXPECT_LT(mean_difference(1080, 620, 1180, 660), 1.0) << "inside the button, text included";
    EXPECT_LT(mean_difference(0, 100, 1280, 560), 25.0) << "the world, a little blurred";
    EXPECT_GT(mean_difference(0, 100, 1280, 560), 0.5) << "but drawn at the lower resolution";
}

TEST_F(RenderFixture, WithoutACameraOnlyTheInterfaceIsDrawn) {
    const Shot shot = render("no_camera", render_test::build_showcase,
                             [](Runtime& r) { r.find_object("Camera")->get<Camera>()->set_enabled(false); });
    EXPECT_FALSE(stats_.camera);
    const glm::ivec3 empty = shot.at(640, 360);
    EXPECT_LT(empty.r + empty.g + empty.b, 90);
    EXPECT_GT(shot.at(1100, 640).r, 180) << "the button still shows";
}

// A tall thin post is judged by its thickness on screen, not by its height:
// far away it is drawn with the fewest triangles, and once it is thinner
// than half a pixel it is left out.
TEST_F(RenderFixture, ThinRoundThingsGetCheaperWithDistance) {
    struct Case {
        float distance;
        bool drawn;
        bool tiny;
    };
    std::size_t near_triangles = 0;
    for (const Case c : {Case{12.0f, true, false}, Case{110.0f, true, true}, Case{600.0f, false, false}}) {
        render("post_" + std::to_string(static_cast<int>(c.distance)), [&](Scene& s) {
            render_test::sun(s)->get<SkySettings>()->fog = false;
            render_test::camera(s, "Camera", {0, 2, 0}, {0, 0, 0})->get<Camera>()->far_clip = 2000.0f;
            render_test::mesh(s, "Post", "cylinder", {0, 6, c.distance}, {0.2f, 12.0f, 0.2f}, Vec3(0.8f));
        });
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(stats_.drawn, c.drawn ? 1u : 0u);
        if (!c.drawn) continue;
        if (c.tiny) {
            EXPECT_GT(near_triangles, 0u);
            EXPECT_LE(stats_.triangles * 4, near_triangles) << "a far post is a few triangles";
        } else {
            near_triangles = stats_.triangles;
        }
    }
}

// A model part marked as trim (glass, lamps on a body) casts no shadow: the
// same slab over the ground darkens it only while it is a casting part.
TEST_F(RenderFixture, TrimPartsCastNoShadow) {
    const auto shot_with = [&](bool casts) {
        ModelPart slab;
        slab.mesh = "box";
        slab.position = {0.0f, 3.0f, 0.0f};
        slab.scale = {5.0f, 0.2f, 5.0f};
        slab.color = Vec3(0.9f, 0.2f, 0.2f);
        slab.casts = casts;
        std::string error;
        EXPECT_TRUE(model_registry().add({"test_slab", {slab}}, error)) << error;
        return render(casts ? "slab_casting" : "slab_trim", [](Scene& s) {
            render_test::sun(s)->get<SkySettings>()->fog = false;
            render_test::camera(s, "Camera", {0, 14, -14}, {45, 0, 0});
            render_test::mesh(s, "Ground", "plane", {0, 0, 0}, {80, 1, 80}, Vec3(0.6f));
            render_test::mesh(s, "Slab", "test_slab", {0, 0, 0}, Vec3(1.0f), Vec3(1.0f));
        });
    };
    const Shot casting = shot_with(true);
    const Shot trim = shot_with(false);
    ASSERT_EQ(casting.rgba.size(), trim.rgba.size());
    const auto [shadowed, darker_as_trim] = casting.darker_brighter(trim, 30, 30);
    const std::size_t pixels = static_cast<std::size_t>(casting.width) * casting.height;
    EXPECT_GT(shadowed, pixels / 200) << "the casting slab shades the ground";
    EXPECT_LT(darker_as_trim, pixels / 2000) << "the trim slab shades nothing";
}

// A town of a few thousand meshes is drawn in a few dozen instanced draws,
// and what is out of view is left out. BUSGAME_RENDER_BENCH=<frames> also
// measures the frame times of this scene (see docs/performance.md).
TEST_F(RenderFixture, TownIsBatchedAndCulled) {
    render("town", [](Scene& s) { render_test::build_town(s); });
    EXPECT_GT(stats_.meshes, 3000u);
    EXPECT_LT(stats_.drawn, stats_.meshes * 3 / 4) << "frustum culling";
    EXPECT_LT(stats_.casters, stats_.meshes * 3 / 4) << "shadow culling";
    EXPECT_LT(stats_.draw_calls, 60u) << "batching";
    if (const char* frames = std::getenv("BUSGAME_RENDER_BENCH"); frames && std::atoi(frames) > 0) {
        auto store = Store::in_memory();
        Runtime runtime(*store);
        register_view_components(Registry::of(runtime));
        register_ui_components(Registry::of(runtime));
        runtime.set_build_list({{"town", "town.json"}}, [](Scene& scene, const SceneEntry&, std::string&) {
            render_test::build_town(scene);
            return true;
        });
        ASSERT_TRUE(runtime.load_now(0));
        WindowOptions options;
        app::FrameBench bench(std::atoi(frames));
        bench.attach(options);
        // BUSGAME_RENDER_PROFILE=full|light measures a profile other than the automatic one.
        if (const char* profile = std::getenv("BUSGAME_RENDER_PROFILE"); profile && *profile)
            options.profile = std::string(profile) == "full" ? RenderProfile::full : RenderProfile::light;
        if (std::getenv("DBG_W")) {
            options.width = std::atoi(std::getenv("DBG_W"));
            options.height = options.width * 9 / 16;
        }
        // Swing the camera to and fro along the street, so culling sees new views.
        options.hooks.add({.frame_begins = [](Runtime& r) {
            const double t = r.clock().frame * 0.02;
            r.find_object("Camera")->set_yaw(20.0f + 15.0f * static_cast<float>(std::sin(t)));
            return true;
        }});
        EXPECT_EQ(run_window(runtime, options), 0);
        std::cout << bench.report() << std::flush;
    }
}

// Scenario files draw the scene as it stands into a hidden window of the
// size they ask for; a file that cannot be written is an error.
TEST(Screenshots, ScenePicturesWithoutARunningWindow) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    auto store = Store::in_memory();
    Runtime runtime(*store);
    register_view_components(Registry::of(runtime));
    register_ui_components(Registry::of(runtime));
    runtime.set_build_list({{"showcase", "showcase.json"}}, [](Scene& scene, const SceneEntry&, std::string&) {
        render_test::build_showcase(scene);
        return true;
    });
    ASSERT_TRUE(runtime.load_now(0));
    const fs::path dir = fs::temp_directory_path() / ("busgame-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "scene.png").string();
    std::string error;
    runtime.run_frame(1.0 / 60.0);
    ASSERT_TRUE(draw_screenshot(runtime, path, 400, 240, error)) << error;
    int w = 0, h = 0, channels = 0;
    std::uint8_t* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 240);
    // The sky at the top is blue, not the black of an empty frame.
    const std::uint8_t* top = data + (10 * w + w / 2) * 4;
    EXPECT_GT(top[2], 120);
    EXPECT_GT(top[2], top[0]);
    stbi_image_free(data);

    EXPECT_FALSE(draw_screenshot(runtime, (dir / "missing" / "x.png").string(), 400, 240, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(draw_screenshot(runtime, path, 4, 4, error)) << "too small a picture";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST(Screenshots, FilesGetFreshNamesInAnExistingFolder) {
    char pattern[] = "/tmp/busgame-shots-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string first = new_screenshot_path(folder);
    EXPECT_EQ(fs::path(first).parent_path(), fs::path(folder));
    EXPECT_EQ(fs::path(first).extension(), ".png");
    std::string error;
    const std::vector<std::uint8_t> pixel = {10, 20, 30, 255};
    ASSERT_TRUE(write_png(first, 1, 1, pixel, error)) << error;
    const std::string second = new_screenshot_path(folder);
    EXPECT_NE(second, first) << "an existing screenshot is never overwritten";
    EXPECT_FALSE(write_png((fs::path(folder) / "missing" / "x.png").string(), 1, 1, pixel, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    EXPECT_FALSE(write_png(second, 2, 2, pixel, error)) << "too few pixels for the size";
    auto store = Store::in_memory();
    Runtime runtime(*store);
    EXPECT_FALSE(save_screenshot(runtime, second)) << "no window runs";
    fs::remove_all(folder);
}

TEST(Screenshots, PicturesFolderFollowsTheEnvironment) {
    char pattern[] = "/tmp/busgame-pics-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const char* old_pictures = std::getenv("XDG_PICTURES_DIR");
    const std::string saved = old_pictures ? old_pictures : "";
    setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
    EXPECT_EQ(pictures_folder(), folder);
    setenv("XDG_PICTURES_DIR", (folder + "/none").c_str(), 1);
    EXPECT_NE(pictures_folder(), folder + "/none") << "a folder that does not exist is not used";
    if (old_pictures)
        setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_PICTURES_DIR");
    fs::remove_all(folder);
}

TEST(FrameTime, StallsAreClampedAndNonsenseIsZero) {
    struct Case {
        double in, out;
    };
    const Case cases[] = {{0.016, 0.016}, {0.1, 0.1}, {2.5, 0.1}, {-0.01, 0.0}, {NAN, 0.0}, {INFINITY, 0.0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(clamp_frame_time(c.in), c.out) << c.in;
}

}  // namespace
