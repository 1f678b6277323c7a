// The road texture is drawn once for a network and kept while the maps
// need no finer detail: frames of a moving, turning bus draw nothing again;
// a changed network, a larger map or a map that has shrunk for good do.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/minimap/MinimapComponents.h"
#include "engine/minimap/MinimapController.h"
#include "engine/render/GpuResources.h"
#include "engine/render/HiddenGlContext.h"
#include "engine/render/MinimapRenderer.h"
#include "engine/store/Store.h"
#include "tests/common/Display.h"

namespace {

using namespace engine;

struct RoadScene {
    std::unique_ptr<Store> store = Store::in_memory();
    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>(*store);
    MinimapController* map = nullptr;
    MinimapRoads* roads = nullptr;
    Object* bus = nullptr;

    RoadScene() {
        register_minimap_components(Registry::of(*runtime));
        runtime->set_build_list({{"Map", ""}}, [this](Scene& s, const SceneEntry&, std::string&) {
            bus = s.create_object("Bus");
            roads = s.create_object("Roads")->add<MinimapRoads>();
            roads->points = {Vec3(-200, 0, 0), Vec3(200, 0, 0), Vec3(200, 0, 300)};
            roads->link_from = {0, 1};
            roads->link_to = {1, 2};
            roads->width = 10.0f;
            map = s.create_object("Map")->add<MinimapController>();
            map->target = ObjectRef(bus);
            map->range = 100.0f;
            return true;
        });
        runtime->load_now(0);
        runtime->run_frame(1.0 / 60.0);
    }
};

TEST(MinimapRoadTexture, DrawnOnceAndAgainOnlyWhenTheNetworkOrTheDetailChanges) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    HiddenGlContext gl;
    std::string error;
    ASSERT_TRUE(gl.open(640, 480, error)) << error;
    TextureLibrary textures;
    MinimapRenderer renderer;
    ASSERT_TRUE(renderer.init(textures, error)) << error;
    RoadScene scene;
    const Vec2 screen(640.0f, 480.0f);
    // 100 px of radius over 100 m: a pixel a metre, so a texel a metre.
    const UiRect rect{Vec2(10.0f), Vec2(200.0f)};
    const auto frame = [&](const UiRect& r) {
        renderer.begin_frame(*scene.runtime->scene());
        renderer.draw(*scene.map, r, screen);
    };
    for (int i = 0; i < 30; ++i) {
        scene.bus->set_local_position(Vec3(3.0f * static_cast<float>(i), 0.0f, 0.0f));
        scene.bus->set_yaw(static_cast<float>(i * 7));
        frame(rect);
    }
    EXPECT_EQ(renderer.road_builds(), 1u);
    EXPECT_EQ(renderer.road_triangles(), 2u * 2u + 3u * 2u) << "two roads and three joints";
    // 400 m by 300 m of roads, plus a margin, a texel a metre.
    EXPECT_GE(renderer.road_texture_size(), 410);
    EXPECT_LE(renderer.road_texture_size(), 420);
    EXPECT_EQ(renderer.last_draw_calls(), 4u) << "the ground, the roads on it, the ring round them, then the arrow";
    EXPECT_EQ(gl::take_error(), "");

    scene.roads->width = 12.0f;
    frame(rect);
    EXPECT_EQ(renderer.road_builds(), 2u) << "a wider road";
    // Twice the pixels a metre: twice the texels.
    const UiRect larger{Vec2(10.0f), Vec2(400.0f)};
    frame(larger);
    EXPECT_EQ(renderer.road_builds(), 3u);
    EXPECT_GE(renderer.road_texture_size(), 820);
    // Back to the small map: the finer texture stays while the last frame needed it...
    frame(rect);
    EXPECT_EQ(renderer.road_builds(), 3u);
    // ...and is made coarser once no map has needed it for a whole frame.
    frame(rect);
    frame(rect);
    EXPECT_EQ(renderer.road_builds(), 4u);
    EXPECT_LE(renderer.road_texture_size(), 420);
    frame(rect);
    EXPECT_EQ(renderer.road_builds(), 4u);
}

}  // namespace
