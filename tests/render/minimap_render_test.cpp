// The minimap as drawn: its roads cut to the disc, the arrow turned to the
// bus's heading, a marker where it belongs, and nothing of it under a
// modal panel.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/minimap/MinimapComponents.h"
#include "engine/minimap/MinimapController.h"
#include "engine/store/Store.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/Ui.h"
#include "engine/view/ViewComponents.h"
#include "tests/common/Display.h"
#include "tests/render/RenderScenes.h"
#include "tests/render/Snapshot.h"

namespace {

using namespace engine;

// Each pair of these colours differs by more than 48, twice the tolerance of near(), in at least
// one channel, so a pixel can match one of them at most. Road and arrow, for instance, are only
// about 25 apart in red but over 100 in green.
const Vec3 kRoad(0.9f, 0.9f, 0.9f);
const Vec3 kBackground(0.1f, 0.1f, 0.4f);
const Vec3 kArrow(1.0f, 0.5f, 0.0f);
const Vec3 kMarker(0.0f, 1.0f, 0.0f);
const Vec3 kRim(1.0f, 0.0f, 1.0f);

// The tests fill this by position, as in {false, 90.0f, false, true, 0.5f}, and leave the tail at
// its defaults. A new field belongs at the end: in the middle it would shift the values after it.
struct Setup {
    bool rotate = false;
    // In degrees; 90 faces east, which is +x here.
    float bus_yaw = 0.0f;
    bool modal_on_top = false;
    bool round = true;
    float background_alpha = 1.0f;
    // The marker lies this far south instead of 60 m north: beyond the rim, it is drawn on it.
    float marker_south = 0.0f;
};

// A map of radius 100 px centred at (200, 200) showing 100 m: a pixel a
// metre. One road runs east-west through the bus; a marker is 60 m north.
void build(Scene& s, const Setup& setup) {
    Object* bus = s.create_object("Bus");
    bus->set_yaw(setup.bus_yaw);
    Object* roads = s.create_object("Roads");
    auto* network = roads->add<MinimapRoads>();
    // Links name points by index, so the one link runs from x = -300 to 300, three times the map's
    // range to either side, which leaves the rim something to cut. With north up, its 10 m of
    // width cover pixel rows 195 to 205.
    network->points = {Vec3(-300, 0, 0), Vec3(300, 0, 0)};
    network->link_from = {0};
    network->link_to = {1};
    network->width = 10.0f;
    Object* stop = s.create_object("Stop");
    // North is +z, hence the minus sign for south. At 0 the marker stays at z = 60, which a
    // north-up map shows at row 200 - 60 = 140.
    stop->set_local_position(setup.marker_south > 0.0f ? Vec3(0, 0, -setup.marker_south) : Vec3(0, 0, 60));
    stop->add<MinimapMarker>()->color = kMarker;
    Object* canvas = s.create_object("Canvas");
    canvas->add<Canvas>();
    Object* panel = render_test::ui(s, canvas, "MapPanel", {0, 0}, {100, 100}, {200, 200}, {0, 0});
    auto* map = s.create_object("Map")->add<MinimapController>();
    map->target = ObjectRef(bus);
    map->panel = ObjectRef(panel);
    map->range = 100.0f;
    map->rotate_with_target = setup.rotate;
    map->background_color = kBackground;
    map->background_alpha = setup.background_alpha;
    map->round = setup.round;
    map->road_color = kRoad;
    map->arrow_color = kArrow;
    map->rim_color = kRim;
    map->marker_size = 0.08f;
    if (setup.modal_on_top) {
        // The panel sits about the middle of the screen, clear of the map's square, so its own
        // rectangle does not cover the map.
        Object* modal = render_test::ui(s, canvas, "Pause", {0.5f, 0.5f}, {0, 0}, {300, 200});
        modal->add<ModalPanel>()->dim_alpha = 1.0f;
    }
}

// Compares channel by channel on the 0 to 255 scale, with 24 of slack for blending and rounding: a
// blue of 0.4 becomes 102 and accepts 78 to 126.
bool near(const glm::ivec3& c, const Vec3& expected) {
    const glm::ivec3 e(glm::round(expected * 255.0f));
    return std::abs(c.r - e.r) <= 24 && std::abs(c.g - e.g) <= 24 && std::abs(c.b - e.b) <= 24;
}

// Builds a fresh store, runtime and scene for each picture, so no test sees another's state. The
// checks are EXPECT because an ASSERT cannot return from a function with a result; after a failure
// the picture may be empty.
snapshot::Picture draw(const Setup& setup, const std::string& name) {
    snapshot::Picture shot;
    auto store = Store::in_memory();
    Runtime runtime(*store);
    register_view_components(Registry::of(runtime));
    register_ui_components(Registry::of(runtime));
    register_minimap_components(Registry::of(runtime));
    // The setup is captured by copy, so the builder does not hang on the caller's reference.
    runtime.set_build_list({{"map", ""}}, [setup](Scene& scene, const SceneEntry&, std::string&) {
        build(scene, setup);
        return true;
    });
    EXPECT_TRUE(runtime.load_now(0));
    // A scene is not drawn before its first frame has run, so without this step the picture would
    // show no map.
    runtime.run_frame(1.0 / 60.0);
    std::string error;
    EXPECT_TRUE(snapshot::take(runtime, name, 1280, 720, shot, error)) << error;
    return shot;
}

// Coordinates are screen pixels from the top left, y growing downwards, so north on a north-up map
// means a smaller y.
struct Probe {
    const char* what;
    int x, y;
    Vec3 colour;
};

void expect_colours(const snapshot::Picture& shot, std::initializer_list<Probe> probes) {
    // A failure here leaves only this helper, before a pixel is read; the calling test carries on.
    ASSERT_EQ(shot.width, 1280);
    for (const Probe& p : probes) {
        const glm::ivec3 c = shot.at(p.x, p.y);
        EXPECT_TRUE(near(c, p.colour)) << p.what << " at " << p.x << "," << p.y << " is " << c.r << " " << c.g << " "
                                       << c.b;
    }
}

TEST(MinimapRender, NorthUpTheRoadRunsAcrossAndTheArrowTurnsWithTheBus) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    // The bus faces east: its arrow points right, the map keeps north up.
    const snapshot::Picture shot = draw({false, 90.0f, false}, "minimap_north_up");
    // The head probe at (210, 200) lies on the road, so it also shows that the arrow is drawn over
    // it. An arrow left pointing up would cover (200, 188), a spot above the road's rows.
    expect_colours(shot, {
                             {"road west of the bus", 150, 200, kRoad},
                             {"road east of the bus", 260, 200, kRoad},
                             {"background beside the road", 150, 170, kBackground},
                             {"the arrow's head, to the right", 210, 200, kArrow},
                             {"the arrow's head is not up", 200, 188, kBackground},
                             {"the marker, north", 200, 140, kMarker},
                             {"the rim", 200, 101, kRim},
                         });
    // The road is cut at the rim, though it runs on for 200 m.
    const auto road = [](const glm::ivec3& c) { return near(c, kRoad); };
    // Uncut, the road would reach x = 500, right through this box. The box starts two pixels past
    // the rim at x = 300.
    EXPECT_EQ(shot.count(302, 190, 420, 210, road), 0u) << "road beyond the right rim";
    // Even this square's innermost corner, (125, 125), is 75 * 1.41 = 106 pixels from the centre,
    // outside the disc's 100.
    EXPECT_EQ(shot.count(100, 100, 125, 125, [](const glm::ivec3& c) { return near(c, kBackground); }), 0u)
        << "the disc's corner square is left clear";
}

TEST(MinimapRender, TurningWithTheBusPutsItsHeadingUp) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    // Heading east: east is up, so the east-west road runs up and down and north is on the left.
    const snapshot::Picture shot = draw({true, 90.0f, false}, "minimap_turning");
    // The same world turned a quarter: the marker 60 m north moves from (200, 140) to (140, 200),
    // and (150, 200), road on the north-up map, is now plain ground.
    expect_colours(shot, {
                             {"road ahead", 200, 150, kRoad},
                             {"road behind", 200, 260, kRoad},
                             {"no road across", 150, 200, kBackground},
                             {"the arrow points up", 200, 190, kArrow},
                             {"the marker, on the left", 140, 200, kMarker},
                         });
}

TEST(MinimapRender, AModalPanelHidesTheMapBeneathIt) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    const snapshot::Picture shot = draw({false, 0.0f, true}, "minimap_under_modal");
    const auto any_map = [](const glm::ivec3& c) {
        return near(c, kRoad) || near(c, kBackground) || near(c, kArrow) || near(c, kRim);
    };
    EXPECT_EQ(shot.count(100, 100, 300, 300, any_map), 0u);
}

// What lies beneath the map: the screen's own colour, far from it.
glm::ivec3 beneath(const snapshot::Picture& shot) { return shot.at(700, 600); }

TEST(MinimapRender, OnATranslucentGroundTheRoadsAndTheRimStayOpaque) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    const snapshot::Picture shot = draw({false, 90.0f, false, true, 0.5f}, "minimap_translucent");
    // Picture channels run from 0 to 255, while mix and near() work with colours from 0 to 1.
    const Vec3 under = Vec3(beneath(shot)) / 255.0f;
    // Over black, the half-clear ground would have a blue of 51. Opaque ground has 102 and no
    // ground 0, both beyond the tolerance, so either would fail. The probes at 110 lie 10 pixels
    // inside the rim.
    expect_colours(shot, {
                             {"road west of the bus", 150, 200, kRoad},
                             {"road near the rim", 110, 200, kRoad},
                             {"the ground, half over what lies beneath", 150, 170, glm::mix(under, kBackground, 0.5f)},
                             {"the ground near the rim", 200, 110, glm::mix(under, kBackground, 0.5f)},
                             {"the rim", 200, 101, kRim},
                         });
}

TEST(MinimapRender, ASquareMapFillsItsCornersAndEndsAtItsRim) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    const snapshot::Picture shot = draw({false, 90.0f, false, false}, "minimap_square");
    const glm::ivec3 under = beneath(shot);
    // The corner probes are over 130 pixels from the centre, where a round map of radius 100 would
    // draw nothing.
    expect_colours(shot, {
                             {"the ground in the top-left corner", 106, 106, kBackground},
                             {"the ground in the bottom-right corner", 293, 293, kBackground},
                             {"the rim at the corner", 101, 101, kRim},
                             {"the rim at the side", 299, 150, kRim},
                             {"road west of the bus", 150, 200, kRoad},
                         });
    // Nothing of the map a pixel beyond its square, the road included.
    const auto drawn = [&](const glm::ivec3& c) { return c != under; };
    // The comparison with the colour beneath is exact, so it needs a screen of one flat colour
    // round the map; anything else drawn there would be counted.
    EXPECT_EQ(shot.count(90, 90, 99, 310, drawn), 0u) << "left of the square";
    EXPECT_EQ(shot.count(301, 90, 420, 310, drawn), 0u) << "right of the square";
    EXPECT_EQ(shot.count(90, 301, 310, 310, drawn), 0u) << "below the square";
}

TEST(MinimapRender, AMarkerBeyondTheRimSitsWhollyInsideIt) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    // 300 m south, so on the rim straight below the bus.
    const snapshot::Picture shot = draw({false, 0.0f, false, true, 1.0f, 300.0f}, "minimap_marker_on_rim");
    const glm::ivec3 under = beneath(shot);
    // The whole dot, its outline round it, inside the disc.
    EXPECT_GT(shot.count(185, 270, 215, 300, [](const glm::ivec3& c) { return near(c, kMarker); }), 100u);
    // Pixels are measured from their centres, hence the 0.5. The limit is 101 rather than 100 to
    // leave a pixel for the rim's edge. The scan reaches 10 pixels beyond the map's square, far
    // enough to catch a marker that pokes out below.
    std::size_t outside = 0;
    for (int y = 90; y < 310; ++y)
        for (int x = 90; x < 310; ++x)
            if (glm::length(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - Vec2(200.0f)) > 101.0f)
                outside += shot.at(x, y) != under ? 1 : 0;
    EXPECT_EQ(outside, 0u) << "pixels of the map beyond its disc";
}

}  // namespace
