// A burst of orange dots in front of the camera shows in orange where it
// flies, and not through a wall that stands in front of part of it.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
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

}  // namespace
