/*
 * Runs a compass in a small scene and checks its two outputs: the band's picture window and the
 * place of the goal's icon on the strip. Each test calls build() first, and those that need a
 * tracked bus then call find_bus(), because the compass picks up its player about a second after
 * the start. From then on a test moves the bus or the goal, runs a frame and reads the result.
 */
#include <memory>

#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "game/navigation/Compass.h"
#include "game/navigation/QuestMarker.h"
#include "tests/town_life/TownLifeFixture.h"

namespace {

using namespace townlife;

// A strip 720 units wide (compassUnit 2) at the top of a 1280 x 720 canvas,
// the bus at the origin facing +z, and one quest marker.
class CompassTest : public TownLifeTest {
protected:
    void build(bool with_bus = true) {
        auto icon = std::make_shared<engine::Template>();
        icon->name = "CompassIcon";
        // icon_at() goes from the marker's image to the layout on the same object, so the template
        // needs both components.
        icon->build = [](engine::Scene& s, Object* parent, std::string&) {
            Object* o = s.create_object("CompassIcon", parent);
            o->add<engine::RectLayout>()->size = {32, 32};
            o->add<engine::Image>();
            return o;
        };
        runtime->register_template(icon);
        start([&](engine::Scene& s) {
            Object* canvas = s.create_object("Canvas");
            canvas->add<engine::Canvas>();
            Object* strip = s.create_object("Strip", canvas);
            auto* layout = strip->add<engine::RectLayout>();
            layout->size = {720, 40};
            band = strip->add<engine::RawImage>();
            band->picture = "compass_band";
            // No yaw used in these tests gives 0.6 (that would be 216 degrees), so a band still at
            // 0.6 has not been written to.
            band->u = 0.6f;
            Object* goal = s.create_object("Goal");
            goal->set_position({0, 0, 50});
            marker = goal->add<game::QuestMarker>();
            marker->icon = "marker";
            if (with_bus) the_bus = bus(s, {0, 0, 0});
            compass = canvas->add<game::Compass>();
            compass->compass = band;
            compass->iconPrefab = icon;
            compass->one = marker;
        });
    }
    engine::Vec2 icon_at() const { return marker->image->object().get<engine::RectLayout>()->anchored_position; }
    void find_bus() { seconds(1.05); }

    engine::RawImage* band = nullptr;
    game::QuestMarker* marker = nullptr;
    game::Compass* compass = nullptr;
    Object* the_bus = nullptr;
};

TEST_F(CompassTest, StartsWithOneIconOnTheStripAndNothingMovesBeforeTheBusIsFound) {
    build();
    frames(1);
    EXPECT_FLOAT_EQ(compass->compassUnit, 2.0f);
    ASSERT_EQ(compass->questMarkers.size(), 1u);
    ASSERT_NE(marker->image.get(), nullptr);
    EXPECT_EQ(marker->image->picture, "marker");
    EXPECT_EQ(marker->image->object().parent(), &band->object());
    // Either change would show if the compass were already tracking: a yaw of 90 gives u = 0.25.
    marker->object().set_position({50, 0, 0});
    the_bus->set_yaw(90.0f);
    seconds(0.9);
    EXPECT_FLOAT_EQ(band->u, 0.6f);
    EXPECT_EQ(icon_at(), engine::Vec2(0.0f));
    EXPECT_EQ(compass->player.get(), nullptr);
    seconds(0.2);
    EXPECT_EQ(compass->player.get(), the_bus);
    EXPECT_FLOAT_EQ(band->u, 0.25f);
}

TEST_F(CompassTest, TheIconSitsAtTheGoalsSignedAngleFromTheHeading) {
    build();
    find_bus();
    struct Case {
        Vec3 goal;
        float x;  // 720 units: compassUnit 2
        const char* what;
    };
    // x is the signed angle times 2 units a degree: +x is 90 degrees off, so 180, and 45 degrees
    // to the left gives -90. A goal with no horizontal offset has no direction and counts as angle
    // 0.
    const Case cases[] = {
        {{40, 0, 0}, 180.0f, "due +x: a quarter strip to the right"},
        {{0, 0, -40}, 360.0f, "straight behind: +180, half a strip right"},
        {{-30, 0, 30}, -90.0f, "45 degrees to the left"},
        {{0, 0, 0}, 0.0f, "at the bus: centred"},
        {{0, 25, 0}, 0.0f, "straight above counts as at the bus"},
        {{0, 0, 80}, 0.0f, "straight ahead"},
    };
    for (const Case& c : cases) {
        marker->object().set_position(c.goal);
        frames(1);
        EXPECT_NEAR(icon_at().x, c.x, 1e-3f) << c.what;
        EXPECT_FLOAT_EQ(icon_at().y, 0.0f) << c.what;
    }
}

TEST_F(CompassTest, TheBandsWindowFollowsTheYawRelativeToTheParent) {
    build();
    find_bus();
    struct Case {
        float yaw;
        float u;
    };
    // u is the yaw over 360, so 90 gives 0.25 and 359 gives 0.99722, a rounded value that the 1e-5
    // tolerance covers.
    for (const Case c : {Case{0.0f, 0.0f}, Case{90.0f, 0.25f}, Case{180.0f, 0.5f}, Case{359.0f, 0.99722f}}) {
        the_bus->set_local_euler({0, c.yaw, 0});
        frames(1);
        EXPECT_NEAR(band->u, c.u, 1e-5f) << c.yaw;
        EXPECT_FLOAT_EQ(band->v, 0.0f);
        EXPECT_FLOAT_EQ(band->width, 1.0f);
        EXPECT_FLOAT_EQ(band->height, 1.0f);
    }
    // Under a parent turned 90 degrees, the bus's own yaw counts.
    Object* carrier = runtime->scene()->create_object("Carrier");
    carrier->set_yaw(90.0f);
    the_bus->set_parent(carrier, false);
    // The local 45 gives 45 / 360 = 0.125; the world yaw of 135 would give 0.375.
    the_bus->set_local_euler({0, 45, 0});
    frames(1);
    EXPECT_NEAR(band->u, 0.125f, 1e-5f);
}

TEST_F(CompassTest, WithNoBusTheStripAndIconsStayStillForGood) {
    build(false);
    // Runs past the moment of the search, so the bus made next comes too late; the 2 seconds after
    // it show that no second search follows.
    seconds(1.5);
    Object* late = bus(*runtime->scene(), {0, 0, 0});
    late->set_yaw(90.0f);
    marker->object().set_position({50, 0, 0});
    seconds(2);
    EXPECT_EQ(compass->player.get(), nullptr);
    EXPECT_FLOAT_EQ(band->u, 0.6f);
    EXPECT_EQ(icon_at(), engine::Vec2(0.0f));
}

TEST_F(CompassTest, ABusRemovedLaterLeavesTheIconsWhereTheyLastWere) {
    build();
    find_bus();
    marker->object().set_position({40, 0, 0});
    frames(1);
    runtime->destroy(the_bus);
    frames(1);
    // A tracked goal behind the bus would put the icon at 360, so 180 means it kept its place from
    // before the removal.
    marker->object().set_position({0, 0, -40});
    frames(5);
    EXPECT_NEAR(icon_at().x, 180.0f, 1e-3f);
}

}  // namespace
