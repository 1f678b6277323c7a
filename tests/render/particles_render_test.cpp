// A burst of orange dots in front of the camera shows in orange where it
// flies, and not through a wall that stands in front of part of it. A
// single dot covers the disc its size and distance give, whether it sits in
// the middle of the picture, straddles its edge or is nearer than any point
// the driver can draw. Each holds in both profiles: the full one draws the
// world at the window's size with edge smoothing, the light one (the one
// software renderers get) at half its width and height, enlarged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/render/Window.h"
#include "engine/store/Store.h"
#include "engine/view/Camera.h"
#include "engine/view/ParticleEmitter.h"
#include "engine/view/ViewComponents.h"
#include "tests/common/Display.h"
#include "tests/render/RenderScenes.h"
#include "tests/render/Snapshot.h"

namespace {

using namespace engine;

constexpr int kWidth = 1280, kHeight = 720;

struct Profile {
    const char* name;
    RenderProfile profile;
    bool light;
};
const Profile kProfiles[] = {{"full profile", RenderProfile::full, false},
                             {"light profile", RenderProfile::light, true}};

// The runtime's scene as it stands (time held still), drawn in a hidden
// window with the profile's own world size and edge smoothing; `drawn` gets
// what the world renderer drew.
snapshot::Picture draw(Runtime& runtime, const Profile& profile, const std::string& name, WorldStats& drawn) {
    runtime.set_time_scale(0.0f);
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.fixed_frames = true;
    options.profile = profile.profile;
    snapshot::Picture shot;
    std::string error = "no frame drawn";
    // The second frame: the first may be drawn while the window settles.
    options.hooks.add({.drawn = [&](Runtime& r, const DrawnFrame& frame) {
        if (frame.number < 2) return true;
        drawn = frame.stats;
        EXPECT_EQ(frame.light_profile, profile.light) << "the profile asked for";
        error.clear();
        if (!snapshot::take(r, name + (profile.light ? "_light" : "_full"), kWidth, kHeight, shot, error) &&
            error.empty())
            error = "no picture";
        return false;
    }});
    EXPECT_EQ(run_window(runtime, options), 0) << name;
    EXPECT_TRUE(error.empty()) << error;
    return shot;
}

// Camera 12 m before the burst; a grey wall 6 m behind it, a dark post
// between them that covers the left of the middle of the picture.
void build(Scene& s, bool burst) {
    render_test::sun(s);
    render_test::camera(s, "Cam", {0.0f, 2.0f, -12.0f}, {0.0f, 0.0f, 0.0f});
    render_test::mesh(s, "Ground", "plane", {0.0f, 0.0f, 0.0f}, {80.0f, 1.0f, 80.0f}, {0.35f, 0.45f, 0.3f});
    render_test::mesh(s, "Wall", "box", {0.0f, 3.0f, 6.0f}, {30.0f, 6.0f, 0.5f}, {0.5f, 0.5f, 0.55f});
    render_test::mesh(s, "Post", "box", {-1.2f, 2.0f, -3.0f}, {0.8f, 4.0f, 0.8f}, {0.1f, 0.1f, 0.12f});
    Object* fx = s.create_object("Explosion");
    fx->set_local_position({0.0f, 2.0f, 0.0f});
    fx->set_active(burst);
    auto* e = fx->add<ParticleEmitter>();
    e->burst = 2000;
    e->max_particles = 2000;
    e->lifetime = 5.0f;
    e->speed = 4.0f;
    e->spread = 180.0f;
    e->size_start = e->size_end = 0.5f;
    e->color_start = e->color_end = {1.0f, 0.45f, 0.05f};
    e->alpha_start = e->alpha_end = 1.0f;
}

snapshot::Picture picture(bool burst, const std::string& name, const Profile& profile, WorldStats& drawn) {
    auto store = Store::in_memory();
    Runtime runtime(*store);
    register_view_components(Registry::of(runtime));
    runtime.set_build_list({{name, ""}}, [burst](Scene& scene, const SceneEntry&, std::string&) {
        build(scene, burst);
        return true;
    });
    EXPECT_TRUE(runtime.load_now(0));
    // Half a second: the burst is a ball of about 4 m across, 200 pixels.
    for (int i = 0; i < 30; ++i) runtime.run_frame(1.0 / 60.0);
    return draw(runtime, profile, name, drawn);
}

bool orange(const glm::ivec3& c) { return c.r > 200 && c.g > 60 && c.g < 170 && c.b < 70; }

TEST(ParticleDrawing, ABurstShowsInItsColourInFrontOfTheWorldAndBehindWhatIsNearer) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    for (const Profile& profile : kProfiles) {
        SCOPED_TRACE(profile.name);
        WorldStats stats_without, stats;
        const snapshot::Picture without = picture(false, "burst_off", profile, stats_without);
        const snapshot::Picture with = picture(true, "burst_on", profile, stats);
        ASSERT_EQ(with.width, kWidth);
        ASSERT_EQ(without.width, kWidth);
        EXPECT_EQ(stats_without.particles, 0u);
        EXPECT_GT(stats.particles, 1500u) << "most of the burst is before the camera";
        // The middle of the picture, right of the post.
        const int cx = kWidth / 2, cy = kHeight / 2;
        EXPECT_EQ(without.count(cx, cy - 60, cx + 60, cy + 60, orange), 0u) << "nothing orange without the burst";
        EXPECT_GT(with.count(cx, cy - 60, cx + 60, cy + 60, orange), 4000u) << "the right half of the ball";
        // Far from the ball the picture is as it was.
        EXPECT_EQ(with.count(0, 0, 200, kHeight, orange), 0u);
        // The post, left of the middle, hides the dots behind it.
        const auto dark = [](const glm::ivec3& c) { return c.r < 60 && c.g < 60 && c.b < 60; };
        const int post = static_cast<int>(without.count(cx - 150, cy - 40, cx - 30, cy + 40, dark));
        EXPECT_GT(post, 3000) << "the post is there";
        EXPECT_GT(static_cast<int>(with.count(cx - 150, cy - 40, cx - 30, cy + 40, dark)), post * 9 / 10)
            << "and the dots do not show through it";
        // None at all on its middle.
        EXPECT_EQ(with.count(cx - 110, cy - 40, cx - 70, cy + 40, orange), 0u) << "nothing orange on the post";
    }
}

// One red dot `size` units across at (x, 0, depth) before a camera at the
// origin looking along +z, a dark wall behind it.
struct OneDot {
    const char* name;
    float x, depth, size;
};

snapshot::Picture one_dot(const OneDot& dot, bool shown, const Profile& profile) {
    auto store = Store::in_memory();
    Runtime runtime(*store);
    register_view_components(Registry::of(runtime));
    runtime.set_build_list({{dot.name, ""}}, [&](Scene& s, const SceneEntry&, std::string&) {
        render_test::sun(s);
        render_test::camera(s, "Cam", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
        render_test::mesh(s, "Wall", "box", {0.0f, 0.0f, dot.depth + 3.0f}, {200.0f, 200.0f, 0.5f},
                          {0.12f, 0.12f, 0.12f});
        Object* fx = s.create_object("Dot");
        fx->set_local_position({dot.x, 0.0f, dot.depth});
        fx->set_active(shown);
        auto* e = fx->add<ParticleEmitter>();
        e->burst = 1;
        e->max_particles = 1;
        e->speed = 0.0f;
        e->lifetime = 100.0f;
        e->size_start = e->size_end = dot.size;
        e->color_start = e->color_end = {1.0f, 0.0f, 0.0f};
        e->alpha_start = e->alpha_end = 1.0f;
        return true;
    });
    EXPECT_TRUE(runtime.load_now(0));
    runtime.run_frame(1.0 / 60.0);
    WorldStats drawn;
    snapshot::Picture shot = draw(runtime, profile, std::string(dot.name) + (shown ? "_on" : "_off"), drawn);
    EXPECT_EQ(drawn.particles, shown ? 1u : 0u);
    return shot;
}

TEST(ParticleDrawing, OneDotCoversItsDiscInTheMiddleAtTheEdgeAndCloserThanAnyPoint) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
    const Camera lens;  // the camera the scene gets: its field of view
    const float tan_half = std::tan(glm::radians(vertical_field_of_view(lens, aspect)) * 0.5f);
    const OneDot dots[] = {
        {"dot_middle", 0.0f, 10.0f, 2.0f},
        // The centre just left of the picture, the right part of the disc on it.
        {"dot_edge", -10.0f * tan_half * aspect - 0.4f, 10.0f, 4.0f},
        // Hundreds of pixels across: larger than software drivers draw a point.
        {"dot_near", 0.5f, 3.0f, 5.0f},
    };
    for (const Profile& profile : kProfiles) {
        for (const OneDot& dot : dots) {
            SCOPED_TRACE(std::string(profile.name) + ", " + dot.name);
            const snapshot::Picture without = one_dot(dot, false, profile), with = one_dot(dot, true, profile);
            ASSERT_EQ(with.width, kWidth);
            ASSERT_EQ(without.width, kWidth);
            // Where the disc is over half opaque: (1 - r^2) * 2.5 > 0.5, r < 0.894 of its half side.
            const float pixels_per_unit = kHeight * 0.5f / (tan_half * dot.depth);
            const float cx = kWidth * 0.5f + dot.x * pixels_per_unit, cy = kHeight * 0.5f;
            const float reach = 0.5f * dot.size * pixels_per_unit * std::sqrt(0.8f);
            std::size_t expected = 0, seen = 0, stray = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                    const bool inside = dx * dx + dy * dy < reach * reach;
                    const int bg = without.at(x, y).r;
                    const bool red = with.at(x, y).r - bg > (255 - bg) / 2 && with.at(x, y).g < bg + 20;
                    expected += inside ? 1 : 0;
                    seen += red ? 1 : 0;
                    // Well outside the disc nothing changes.
                    const float far = reach * 1.25f + 3.0f;
                    if (dx * dx + dy * dy > far * far && red) ++stray;
                }
            ASSERT_GT(expected, 5000u) << "the case puts a large part of the disc on the picture";
            EXPECT_NEAR(static_cast<double>(seen), static_cast<double>(expected), expected * 0.12)
                << "pixels over half red, against the disc's";
            EXPECT_EQ(stray, 0u);
        }
    }
}

// Dots born at different times differ in colour, so their order counts:
// rising towards a camera that looks straight down, the oldest is the
// nearest and the bluest, and its opaque middle must be what shows where
// all of them lie on one line of sight. Drawn in the wrong order, the
// youngest, red one would cover it.
TEST(ParticleDrawing, DotsOfDifferentColoursShowTheNearestInFront) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    for (const Profile& profile : kProfiles) {
        SCOPED_TRACE(profile.name);
        auto store = Store::in_memory();
        Runtime runtime(*store);
        register_view_components(Registry::of(runtime));
        runtime.set_build_list({{"rising", ""}}, [&](Scene& s, const SceneEntry&, std::string&) {
            render_test::sun(s);
            render_test::camera(s, "Cam", {0.0f, 10.0f, 0.0f}, {90.0f, 0.0f, 0.0f});
            render_test::mesh(s, "Ground", "plane", {0.0f, -1.0f, 0.0f}, {80.0f, 1.0f, 80.0f}, {0.1f, 0.1f, 0.1f});
            Object* fx = s.create_object("Rising");
            auto* e = fx->add<ParticleEmitter>();
            e->burst = 1;
            e->rate = 2.0f;  // one more every half second
            e->max_particles = 10;
            e->speed = 0.0f;
            e->gravity = -2.0f;  // rises: t * t metres after t seconds
            e->lifetime = 2.0f;
            e->size_start = e->size_end = 1.0f;
            e->color_start = {1.0f, 0.0f, 0.0f};
            e->color_end = {0.0f, 0.0f, 1.0f};
            e->alpha_start = e->alpha_end = 1.0f;
            return true;
        });
        ASSERT_TRUE(runtime.load_now(0));
        for (int i = 0; i < 61; ++i) runtime.run_frame(1.0 / 60.0);
        WorldStats drawn;
        const snapshot::Picture shot = draw(runtime, profile, "rising", drawn);
        ASSERT_EQ(shot.width, kWidth);
        EXPECT_GE(drawn.particles, 3u) << "dots of three ages at least";
        // The oldest, a second old, is half way to blue.
        const glm::ivec3 middle = shot.at(kWidth / 2, kHeight / 2);
        EXPECT_GT(middle.b, 90) << middle.r << " " << middle.g << " " << middle.b;
        EXPECT_LT(middle.r, 170) << middle.r << " " << middle.g << " " << middle.b;
    }
}

}  // namespace
