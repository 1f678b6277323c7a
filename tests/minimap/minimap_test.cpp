/*
 * Tests which markers the minimap controller reports as visible. The fixture starts a scene with
 * one controller and six markers, then switches four of them off, each in a different way, so that
 * two remain. The tests flip those switches and compare the names of the visible markers, order
 * included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/minimap/MinimapComponents.h"
#include "engine/minimap/MinimapController.h"
#include "tests/core/CoreFixture.h"

using engine::MinimapController;
using engine::MinimapMarker;

namespace {
class MinimapTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        // The base SetUp comes first because it provides the runtime whose registry is filled
        // next; the minimap types are registered before the scene that uses them starts.
        CoreTest::SetUp();
        engine::register_minimap_components(engine::Registry::of(*runtime));
        start([&](engine::Scene& s) {
            map_object = s.create_object("Map");
            map = map_object->add<MinimapController>();
            // The order of the names matters, since the tests expect the markers in scene order.
            for (const char* name : {"Stop", "Hidden", "Disabled", "Inside", "Off", "Later"}) marker(s, name);
            // "Inside" sits under an object that is switched off below.
            s.find("Inside")->set_parent(s.create_object("Group"));
        });
        // Four independent ways to be off: the object itself, the component, the marker's own
        // flag, and a parent object.
        find("Hidden")->object().set_active(false);
        find("Disabled")->set_enabled(false);
        find("Off")->isActive = false;
        runtime->find_object("Group")->set_active(false);
    }
    void marker(engine::Scene& s, const char* name) { s.create_object(name)->add<MinimapMarker>(); }
    MinimapMarker* find(const std::string& name) {
        engine::Object* o = runtime->find_object(name);
        // "Inside" has a parent and is not found by its bare name, so the second try uses the path
        // "Group/Inside". The name must belong to one of the markers, as the result is used
        // unchecked.
        if (!o) o = runtime->find_object("Group/" + name);
        return o->get<MinimapMarker>();
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> names;
        for (const MinimapMarker* m : map->visible_markers()) names.push_back(m->object().name());
        return names;
    }
    engine::Object* map_object = nullptr;
    MinimapController* map = nullptr;
};
}  // namespace

TEST_F(MinimapTest, ShowsMarkersThatAreOnEnabledAndActiveInSceneOrder) {
    EXPECT_EQ(shown(), (std::vector<std::string>{"Stop", "Later"}));
    find("Off")->isActive = true;
    runtime->find_object("Group")->set_active(true);
    // "Inside" comes last although it was created before "Off" and "Later": it now sits under
    // "Group", which was created after all the markers.
    EXPECT_EQ(shown(), (std::vector<std::string>{"Stop", "Off", "Later", "Inside"}));
}

TEST_F(MinimapTest, ADisabledOrHiddenControllerShowsNothing) {
    map->set_enabled(false);
    EXPECT_TRUE(shown().empty());
    map->set_enabled(true);
    map_object->set_active(false);
    EXPECT_TRUE(shown().empty());
    map_object->set_active(true);
    // Back to "Stop" and "Later": switching the controller off and on leaves the markers' own
    // switches as they were.
    EXPECT_EQ(shown().size(), 2u);
}

TEST_F(MinimapTest, TakingAStopOffTheMapNeedsOnlyOneOfItsSwitches) {
    // Both ways the game's stops use: the shown flag alone, or the flag and the component.
    find("Stop")->isActive = false;
    EXPECT_EQ(shown(), (std::vector<std::string>{"Later"}));
    find("Later")->isActive = false;
    find("Later")->set_enabled(false);
    EXPECT_TRUE(shown().empty());
    find("Stop")->isActive = true;
    // Setting the flag again is enough for "Stop", whose component was never disabled; "Later"
    // stays away.
    EXPECT_EQ(shown(), (std::vector<std::string>{"Stop"}));
}
