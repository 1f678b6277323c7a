// A burst of orange dots in front of the camera shows in orange where it
// flies, and not through a wall that stands in front of part of it. A
// single dot covers the disc its size and distance give, whether it sits in
// the middle of the picture, straddles its edge or is nearer than any point
// the driver can draw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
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

snapshot::Picture picture(bool burst, const std::string& name) {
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
    snapshot::Picture shot;
    std::string error;
    EXPECT_TRUE(snapshot::take(runtime, name, kWidth, kHeight, shot, error)) << error;
    return shot;
}

bool orange(const glm::ivec3& c) { return c.r > 200 && c.g > 60 && c.g < 170 && c.b < 70; }

TEST(ParticleDrawing, ABurstShowsInItsColourInFrontOfTheWorldAndBehindWhatIsNearer) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    const snapshot::Picture without = picture(false, "burst_off");
    const snapshot::Picture with = picture(true, "burst_on");
    ASSERT_EQ(with.width, kWidth);
    ASSERT_EQ(without.width, kWidth);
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
}

// One red dot `size` units across at (x, 0, depth) before a camera at the
// origin looking along +z, a dark wall behind it.
struct OneDot {
    const char* name;
    float x, depth, size;
};

snapshot::Picture one_dot(const OneDot& dot, bool shown) {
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
    snapshot::Picture shot;
    std::string error;
    EXPECT_TRUE(snapshot::take(runtime, std::string(dot.name) + (shown ? "_on" : "_off"), kWidth, kHeight, shot, error))
        << error;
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
    for (const OneDot& dot : dots) {
        SCOPED_TRACE(dot.name);
        const snapshot::Picture without = one_dot(dot, false), with = one_dot(dot, true);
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

}  // namespace
