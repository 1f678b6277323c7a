// Edge smoothing of the world: a white square turned about the view axis,
// on black, drawn with and without multisampling. Smoothed, its edges have
// pixels between the two colours; without, every pixel is one or the other.
// The interface over it stays sharp either way.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FrameScreenshot.h"
#include "engine/content/Registry.h"
#include "engine/render/Window.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "engine/view/ViewComponents.h"
#include "tests/common/Display.h"
#include "tests/common/TempDir.h"
#include "tests/render/RenderScenes.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

using namespace engine;
namespace fs = std::filesystem;

void build_turned_square(Scene& s) {
    Object* cam = render_test::camera(s, "Camera", {0, 0, 0}, {0, 0, 0});
    cam->get<Camera>()->sky = false;
    cam->get<Camera>()->clear_color = Vec3(0.0f);
    s.create_object("Sky")->add<SkySettings>()->fog = false;
    Object* square = render_test::mesh(s, "Square", "box", {0, 0, 10}, {5, 5, 0.1f}, Vec3(1.0f));
    square->set_local_euler({0.0f, 0.0f, 20.0f});
    square->get<MeshView>()->emission = 1.0f;
    square->get<MeshView>()->cast_shadows = false;
    // A white bar of the interface across the top, which must keep hard edges.
    Object* canvas = s.create_object("Canvas");
    canvas->add<Canvas>();
    render_test::ui(s, canvas, "Bar", {0.5f, 0.0f}, {0, 40}, {600, 40})->add<Image>()->color = Vec3(1.0f);
}

struct Grey {
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    // Pixels in the rows that are neither near black nor near white.
    std::size_t between(int y0, int y1) const {
        std::size_t n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x) {
                const int v = pixels[static_cast<std::size_t>(y) * width + x];
                n += v > 24 && v < 231;
            }
        return n;
    }
};

class EdgeSmoothing : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    }

    Grey draw(RenderProfile profile, int samples, int& used_samples) {
        auto store = Store::in_memory();
        Runtime runtime(*store);
        register_view_components(Registry::of(runtime));
        register_ui_components(Registry::of(runtime));
        runtime.set_build_list({{"square", ""}}, [](Scene& scene, const SceneEntry&, std::string&) {
            build_turned_square(scene);
            return true;
        });
        EXPECT_TRUE(runtime.load_now(0));
        WindowOptions options;
        options.width = 640;
        options.height = 360;
        options.profile = profile;
        options.multisample = samples;
        options.hooks.add({.drawn = [&](Runtime&, const DrawnFrame& f) { return used_samples = f.samples, true; }});
        const std::string path = (fs::path(dir_.path()) / "square.png").string();
        app::FrameScreenshot shot(path, 2);
        shot.attach(options);
        EXPECT_EQ(run_window(runtime, options), 0);
        EXPECT_EQ(shot.finish(), 0);
        Grey out;
        int channels = 0;
        std::uint8_t* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 1);
        EXPECT_NE(data, nullptr) << path;
        if (data) {
            out.pixels.assign(data, data + static_cast<std::size_t>(out.width) * out.height);
            stbi_image_free(data);
        }
        return out;
    }

    testkit::TempDir dir_{"edges"};
};

TEST_F(EdgeSmoothing, TurnedEdgesAreBlendedOnlyWhenSmoothed) {
    struct Case {
        RenderProfile profile;
        const char* name;
        int default_samples;  // software renderers cannot afford it
    };
    for (const Case c :
         {Case{RenderProfile::full, "full profile", 4}, Case{RenderProfile::light, "light profile", 1}}) {
        SCOPED_TRACE(c.name);
        int plain_samples = 0, smooth_samples = 0, chosen_samples = 0;
        const Grey plain = draw(c.profile, 0, plain_samples);
        const Grey smooth = draw(c.profile, 4, smooth_samples);
        draw(c.profile, -1, chosen_samples);
        ASSERT_EQ(plain.width, 640);
        ASSERT_EQ(smooth.height, 360);
        EXPECT_EQ(plain_samples, 1);
        EXPECT_EQ(smooth_samples, 4);
        EXPECT_EQ(chosen_samples, c.default_samples) << "the profile's own choice";
        // The square's four edges cross about 1,300 pixels of the world.
        EXPECT_LT(plain.between(60, 360), 20u) << "hard edges without smoothing";
        EXPECT_GT(smooth.between(60, 360), 300u) << "blended edges with smoothing";
        EXPECT_GT(smooth.pixels[250 * 640 + 320], 240) << "the square's middle is white";
        EXPECT_LT(smooth.pixels[20 * 640 + 20], 16) << "the corner is black";
        // The interface bar (rows 10 to 30 of 360, half the width) keeps hard edges.
        EXPECT_EQ(smooth.between(0, 60), 0u) << "the interface is drawn after the world is resolved";
        EXPECT_GT(smooth.pixels[20 * 640 + 320], 240) << "the interface bar shows";
    }
}

}  // namespace
