// The goal marker remembers its goal's path and the stops' minimap markers
// between frames: what it reads must still follow a stop that is renamed,
// moved to another parent, removed, or whose marker is replaced.
#include <string>

#include "engine/minimap/MinimapMarker.h"
#include "game/navigation/GoalMarker.h"
#include "game/navigation/QuestMarker.h"
#include "tests/town_life/TownLifeFixture.h"

namespace {

using namespace townlife;

class GoalMarkerFollow : public TownLifeTest {
protected:
    void SetUp() override {
        TownLifeTest::SetUp();
        start([&](engine::Scene& s) {
            stops = s.create_object("Stops");
            first = stop(s, "PickUp1", {10, 0, 0});
            second = stop(s, "PickUp2", {20, 0, 0});
            Object* m = s.create_object("GoalMarker");
            m->add<game::QuestMarker>();
            marker = m->add<game::GoalMarker>();
        });
        frames(1);
    }
    Object* stop(engine::Scene& s, const std::string& name, const Vec3& at) {
        Object* o = s.create_object(name, stops);
        o->set_tag(game::tags::pickup_point);
        o->set_position(at);
        s.create_object("MapIcon", o)->add<engine::MinimapMarker>();
        return o;
    }
    const std::string& goal() const { return marker->goal.value; }

    Object *stops = nullptr, *first = nullptr, *second = nullptr;
    game::GoalMarker* marker = nullptr;
};

TEST_F(GoalMarkerFollow, ThePathFollowsRenamesAndMovesOfTheGoalAndItsParents) {
    ASSERT_EQ(goal(), "Stops/PickUp1");
    second->set_active(false);  // the only stop out, wherever it moves
    struct Case {
        std::function<void()> change;
        const char* want;
    };
    const Case cases[] = {
        {[&] { first->set_name("PickUpA"); }, "Stops/PickUpA"},
        {[&] { stops->set_name("Halts"); }, "Halts/PickUpA"},
        // Same length, one letter apart, in the parent and in the stop.
        {[&] { stops->set_name("Hults"); }, "Hults/PickUpA"},
        {[&] { first->set_name("PickUpB"); }, "Hults/PickUpB"},
        {[&] { first->set_parent(nullptr); }, "PickUpB"},
        {[&] { first->set_name("Hults/PickUpB"); }, "Hults/PickUpB"},
        {[&] { first->set_name(""); }, ""},
        {[&] { first->set_parent(stops); }, "Hults/"},
    };
    for (const Case& c : cases) {
        c.change();
        frames(1);
        EXPECT_EQ(goal(), c.want);
    }
    EXPECT_EQ(goal(), first->path());
}

TEST_F(GoalMarkerFollow, AReplacedOrNewMinimapMarkerDecidesWhetherTheStopIsServed) {
    ASSERT_EQ(goal(), "Stops/PickUp1");
    // The stop's icon goes, and a switched-off one takes its place: served.
    runtime->destroy(first->find_child("MapIcon"));
    frames(1);
    ASSERT_EQ(first->find_child("MapIcon"), nullptr);
    EXPECT_EQ(goal(), "Stops/PickUp1") << "a stop without an icon is still to serve";
    Object* icon = runtime->scene()->create_object("NewIcon", first);
    icon->add<engine::MinimapMarker>()->isActive = false;
    frames(1);
    EXPECT_EQ(goal(), "Stops/PickUp2");
    // A switched-on icon deeper in the new one's place: to serve again.
    runtime->destroy(icon);
    frames(1);
    Object* deeper = runtime->scene()->create_object("Deep", runtime->scene()->create_object("Holder", first));
    deeper->add<engine::MinimapMarker>();
    frames(1);
    EXPECT_EQ(goal(), "Stops/PickUp1");
    // An inactive holder still counts: the first marker in the subtree decides.
    deeper->parent()->set_active(false);
    deeper->get<engine::MinimapMarker>()->isActive = false;
    frames(1);
    EXPECT_EQ(goal(), "Stops/PickUp2");
}

// Both stops' icons stay as they were: only a marker found first can tell.
TEST_F(GoalMarkerFollow, AMarkerAddedOnTheStopItselfComesBeforeItsIcon) {
    ASSERT_EQ(goal(), "Stops/PickUp1");
    // A switched-off marker on the stop itself comes before its icon's: served.
    engine::MinimapMarker* own = second->add<engine::MinimapMarker>();
    own->isActive = false;
    first->add<engine::MinimapMarker>()->isActive = false;
    frames(1);
    EXPECT_EQ(goal(), "");
    own->isActive = true;
    frames(1);
    EXPECT_EQ(goal(), "Stops/PickUp2");
}

TEST_F(GoalMarkerFollow, ARemovedGoalGivesWayToTheNextStop) {
    runtime->destroy(first);
    frames(2);
    EXPECT_EQ(goal(), "Stops/PickUp2");
    EXPECT_EQ(marker->object().position(), Vec3(20, 0, 0));
    runtime->destroy(second);
    frames(2);
    EXPECT_EQ(goal(), "");
}

}  // namespace
