// A minimap as a scene file sets it up: the fields it reads, the roads it
// finds, where its markers go and the player's saved choice of turning.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/Registry.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Runtime.h"
#include "engine/minimap/MinimapComponents.h"
#include "engine/minimap/MinimapController.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"

using namespace engine;

namespace {

// Tests edit this text by exact search, so the spelling and spacing of the target and
// rotate_with_target fields matter: a search that finds nothing makes replace throw. The bus faces
// east; Near lies 10 m east of it and Far 340 m north, well beyond the range of 80. The last of
// Town's three links ends at point 7, which does not exist.
const char* const kScene = R"({"objects": [
  {"name": "Bus", "position": [40, 0, 60], "rotation": [0, 90, 0]},
  {"name": "Town", "components": [{"type": "MinimapRoads", "fields": {
     "points": [[0, 0, 0], [100, 0, 0], [100, 0, 100]], "link_from": [0, 1, 2], "link_to": [1, 2, 7], "width": 12}}]},
  {"name": "Other", "components": [{"type": "MinimapRoads", "fields": {"width": 3}}]},
  {"name": "Map", "components": [{"type": "MinimapController", "fields": {
     "target": "Bus", "range": 80, "panel": "Canvas/MapPanel", "roads": "Other", "rotate_with_target": false,
     "round": false, "markers_on_rim": false, "marker_size": 0.12, "arrow_size": 0.2,
     "background_color": [0.1, 0.2, 0.3], "background_alpha": 0.5, "road_color": [0.7, 0.7, 0.7],
     "arrow_color": [1, 0, 0], "rim_color": [0, 0, 1]}}]},
  {"name": "Near", "position": [50, 0, 60], "components": [{"type": "MinimapMarker"}]},
  {"name": "Far", "position": [40, 0, 400], "components": [{"type": "MinimapMarker", "fields": {"icon": "marker", "color": [0, 1, 0]}}]},
  {"name": "Canvas", "components": [{"type": "UICanvas"}], "children": [{"name": "MapPanel"}]}
]})";

// One runtime and one store serve all loads within a test, so saved keys carry over from one load
// to the next unless the test clears them.
class MinimapSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene text names components by type, so the types must be registered before load
        // parses it.
        register_ui_components(Registry::of(runtime));
        register_minimap_components(Registry::of(runtime));
    }
    // Loads the scene, as edited, and runs its first frame.
    void load(const std::string& text = kScene) {
        // The text is captured by value because the runtime may call the builder after this
        // statement has ended.
        runtime.set_build_list({{"Map", ""}}, [text](Scene& scene, const SceneEntry&, std::string& error) {
            return load_scene_text(scene, text, "map.json", "", error);
        });
        ASSERT_TRUE(runtime.load_now(0));
        runtime.run_frame(1.0 / 60.0);
        // Looked up after every load, since the controller found before belonged to the previous
        // scene.
        map = runtime.find_component<MinimapController>();
        ASSERT_NE(map, nullptr);
    }
    // Declared before the runtime, which is constructed on it and must be destroyed first.
    std::unique_ptr<Store> store = Store::in_memory();
    Runtime runtime{*store};
    MinimapController* map = nullptr;
};

TEST_F(MinimapSceneTest, EveryFieldIsReadFromTheSceneFile) {
    load();
    EXPECT_EQ(map->target.get(), runtime.find_object("Bus"));
    EXPECT_EQ(map->panel.get(), runtime.find_object("Canvas/MapPanel"));
    EXPECT_EQ(map->roads.get(), runtime.find_object("Other"));
    EXPECT_FLOAT_EQ(map->range, 80.0f);
    EXPECT_FALSE(map->rotate_with_target);
    EXPECT_FALSE(map->round);
    EXPECT_FALSE(map->markers_on_rim);
    EXPECT_FLOAT_EQ(map->marker_size, 0.12f);
    EXPECT_FLOAT_EQ(map->arrow_size, 0.2f);
    EXPECT_EQ(map->background_color, Vec3(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(map->background_alpha, 0.5f);
    EXPECT_EQ(map->road_color, Vec3(0.7f));
    EXPECT_EQ(map->arrow_color, Vec3(1, 0, 0));
    EXPECT_EQ(map->rim_color, Vec3(0, 0, 1));
    const auto* town = runtime.find_object("Town")->get<MinimapRoads>();
    ASSERT_EQ(town->points.size(), 3u);
    EXPECT_EQ(town->points[2], Vec3(100, 0, 100));
    EXPECT_EQ(town->link_from, (std::vector<std::int32_t>{0, 1, 2}));
    // The end at 7 is kept as read although there are only three points; bad links are sorted out
    // by link_usable, not by loading.
    EXPECT_EQ(town->link_to, (std::vector<std::int32_t>{1, 2, 7}));
    EXPECT_FLOAT_EQ(town->width, 12.0f);
}

// A named network wins even though Other has no points. With the reference cleared the map finds
// Town, which comes first in the scene and is the one with points.
TEST_F(MinimapSceneTest, TheRoadsNamedByTheMapOrElseTheScenesOnlyOnes) {
    load();
    EXPECT_EQ(&map->road_network()->object(), runtime.find_object("Other"));
    map->roads = ObjectRef();
    EXPECT_EQ(&map->road_network()->object(), runtime.find_object("Town"));
}

// With three points the valid indices are 0 to 2, so 2 to 3 and -1 to 0 fail. The link from 1 to 1
// has two valid ends but joins a point to itself, and is unusable too.
TEST_F(MinimapSceneTest, ALinkIsDrawnOnlyWhenBothItsEndsArePoints) {
    MinimapRoads roads;
    roads.points = {Vec3(0), Vec3(1), Vec3(2)};
    roads.link_from = {0, 1, 2, -1, 1, 0};
    roads.link_to = {1, 2, 3, 0, 1};  // one short: the sixth link has no end
    const bool usable[] = {true, true, false, false, false, false};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(roads.link_usable(i), usable[i]) << "link " << i;
    EXPECT_EQ(roads.usable_links(), 2u);
}

TEST_F(MinimapSceneTest, TheFrameFollowsTheTargetNorthUpOrTurnedWithIt) {
    load();
    // The origin takes the target's x and z, leaving out height. The heading stays 0 although the
    // bus is turned by 90 degrees, because the scene has the map north up.
    MinimapFrame f = map->frame(Vec2(200, 100), 50);
    EXPECT_EQ(f.origin, Vec2(40, 60));
    EXPECT_FLOAT_EQ(f.heading, 0.0f);
    EXPECT_FLOAT_EQ(f.range, 80.0f);
    EXPECT_FALSE(f.round);
    map->rotate_with_target = true;
    f = map->frame(Vec2(200, 100), 50);
    EXPECT_NEAR(f.heading, 90.0f, 1e-3f);
    // The bus faces east, so a marker 10 m east of it is straight up the map.
    Vec2 at;
    // The place is read only after a true result, hence ASSERT and not EXPECT.
    ASSERT_TRUE(map->marker_place(f, *runtime.find_object("Near")->get<MinimapMarker>(), 5.0f, at));
    EXPECT_NEAR(at.x, 200.0f, 1e-3f);
    // 80 m fill a radius of 50 px, so 10 m are 6.25 px and the marker sits at y = 93.75.
    EXPECT_NEAR(at.y, 100.0f - 10.0f * 50.0f / 80.0f, 1e-3f);
}

// At 50 px for 80 m, Far would land 212.5 px above the centre, far outside the radius of 50. The
// same frame serves both halves, as markers_on_rim is read from the controller.
TEST_F(MinimapSceneTest, AMarkerBeyondTheEdgeIsHiddenOrHeldOnTheRim) {
    load();
    const MinimapFrame f = map->frame(Vec2(200, 100), 50);
    const MinimapMarker& far = *runtime.find_object("Far")->get<MinimapMarker>();
    Vec2 at;
    EXPECT_FALSE(map->marker_place(f, far, 6.0f, at));
    map->markers_on_rim = true;
    ASSERT_TRUE(map->marker_place(f, far, 6.0f, at));
    // Far is due north: the top edge, 6 px in.
    EXPECT_NEAR(at.x, 200.0f, 1e-3f);
    // The radius of 50 less the margin of 6 leaves 44 px, so y is 56.
    EXPECT_NEAR(at.y, 100.0f - 44.0f, 1e-3f);
}

TEST_F(MinimapSceneTest, ThePlayersSavedChoiceOfTurningOutlastsTheScene) {
    struct Case {
        const char* what;
        int saved;  // -1: no key
        bool in_scene;
        bool shown;
    };
    // A saved 0 or 1 overrules the scene in either direction; without a key the scene's own value
    // stands.
    const Case cases[] = {
        {"no key: the scene's choice", -1, false, false},
        {"no key: the scene's choice", -1, true, true},
        {"saved to turn", 1, false, true},
        {"saved north up", 0, true, false},
        {"a bad saved value is ignored", 7, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store outlives each scene, so a key left by the previous case would decide this one.
        store->clear_all();
        // Saved before the load, so that the map finds it when it starts up.
        if (c.saved >= 0) store->set_int(MinimapController::kRotatesKey, c.saved);
        std::string text = kScene;
        const std::string from = "\"rotate_with_target\": false";
        // When the scene should not turn, the text is replaced by itself and stays unchanged.
        text.replace(text.find(from), from.size(), c.in_scene ? "\"rotate_with_target\": true" : from);
        load(text);
        EXPECT_EQ(map->rotate_with_target, c.shown);
    }
    // From the scene's false, the first toggle turns the map and saves 1, the second saves 0. The
    // key is spelled out here, so renaming it, which would lose players' saved choices, fails the
    // test.
    store->clear_all();
    load();
    map->ToggleRotation();
    EXPECT_TRUE(map->rotate_with_target);
    EXPECT_EQ(store->get_int("minimapRotates", -1), 1);
    map->ToggleRotation();
    EXPECT_EQ(store->get_int("minimapRotates", -1), 0);
    // A wrongly typed key reads as none.
    store->set_string("minimapRotates", "yes");
    // The string under the key is no usable number, so the scene's false applies again.
    load();
    EXPECT_FALSE(map->rotate_with_target);
}

// Of several buses only the chosen one is active; the map follows it by
// its tag, and the next one when that changes.
TEST_F(MinimapSceneTest, ATaggedTargetIsTheActiveObjectWithThatTag) {
    std::string text = kScene;
    const std::string from = "\"target\": \"Bus\",";
    // The named target is now an inactive bus, which leaves the tag to decide.
    text.replace(text.find(from), from.size(), "\"target\": \"Buses/Bus0\", \"target_tag\": \"Player\",");
    const std::string buses = R"({"name": "Buses", "children": [
      {"name": "Bus0", "tag": "Player", "active": false, "position": [1, 0, 1]},
      {"name": "Bus1", "tag": "Player", "position": [70, 0, -30], "rotation": [0, 180, 0]},
      {"name": "Bus2", "tag": "Player", "active": false, "position": [3, 0, 3]}]},
  )";
    // The closing quote in the search matters: it matches the object "Bus" and not "Buses". The
    // inserted text ends in a comma, which keeps the object list valid.
    text.insert(text.find("{\"name\": \"Bus\""), buses);
    load(text);
    // Bus1 is the only active object tagged Player. The plain "Bus" is active as well but has no
    // tag, so it is passed over.
    EXPECT_EQ(map->followed(), runtime.find_object("Buses/Bus1"));
    EXPECT_EQ(map->centre(), Vec3(70, 0, -30));
    EXPECT_FLOAT_EQ(map->target_yaw(), 180.0f);
    runtime.find_object("Buses/Bus1")->set_active(false);
    runtime.find_object("Buses/Bus2")->set_active(true);
    // No frame runs between the switch and this check: followed() must look at the active flags
    // when called, not return a bus remembered from an earlier frame.
    EXPECT_EQ(map->followed(), runtime.find_object("Buses/Bus2"));
    // The named target itself wins whenever it is active.
    runtime.find_object("Buses/Bus0")->set_active(true);
    EXPECT_EQ(map->followed(), runtime.find_object("Buses/Bus0"));
    runtime.find_object("Buses/Bus0")->set_active(false);
    runtime.find_object("Buses/Bus2")->set_active(false);
    // With no candidate active there is nothing to follow, and the centre falls back to the world
    // origin, not to the last bus's place.
    EXPECT_EQ(map->followed(), nullptr);
    EXPECT_EQ(map->centre(), Vec3(0.0f));
}

}  // namespace
