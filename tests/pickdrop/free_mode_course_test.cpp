// The free-mode course's own helpers: a stage that comes round again plays
// like the first lap, only the nearest fuel station is on the map, the pause
// note shows in free mode only, and one visit of a stop or a station counts
// once however many of the bus's volumes enter it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/minimap/MinimapMarker.h"
#include "game/passengers/pickAndDropMainScript.h"
#include "game/pickdrop/FreeMode.h"
#include "game/pickdrop/FreeModeOnly.h"
#include "game/pickdrop/FreeModeStage.h"
#include "game/pickdrop/NearestStationMarker.h"
#include "tests/pickdrop/PickDropFixture.h"

namespace {

// Builds a small free-mode course in the fixture's scene and drives its parts by hand, calling
// GenerateNextPoint and on_trigger_enter directly and moving the bus by setting its position. Most
// tests call build() first: it stores a scene hook in extra and starts free mode, and the hook
// fills the pointers that the tests read afterwards. Where a result depends on work done each
// frame, the test steps a frame before reading it.
class FreeCourseTest : public pickdroptest::PickDropTest {
protected:
    // A course of `count` stages (pick-up, drop-off, each with its marker) and
    // stations at the given x positions along the z = 0 line.
    void build(int count, std::vector<float> station_x = {}) {
        // The count and positions are captured by value, so the hook stays usable after build()
        // has returned.
        extra = [this, count, station_x](engine::Scene& scene, pickdroptest::LevelScene& level) {
            // A test may call build() twice. Without clearing, picks[0] after the second call
            // would still point into the first scene.
            picks.clear();
            drops.clear();
            stations.clear();
            course = level.free_course->add<game::FreeMode>();
            // No fuel is used, so the tank cannot run dry while a test lets seconds pass.
            course->petrolDecrement = 0.0f;
            panel = scene.create_object("RefillPanel", level.free_course);
            panel->set_active(false);
            course->refillPanel = panel->ref();
            for (int i = 0; i < count; ++i) {
                engine::Object* root = scene.create_object("Stage" + std::to_string(i), level.free_course);
                root->set_active(false);
                engine::Object* pick = scene.create_object("Pick", root);
                pick->set_tag(game::tags::pickup_point);
                picks.push_back(scene.create_object("Marker", pick)->add<engine::MinimapMarker>());
                engine::Object* drop = scene.create_object("Drop", root);
                drop->set_tag(game::tags::drop_point);
                // Drop-offs start hidden. A test that needs one in play shows it itself with
                // drop(0).set_active(true).
                drop->set_active(false);
                drops.push_back(scene.create_object("Marker", drop)->add<engine::MinimapMarker>());
                root->add<game::FreeModeStage>()->dropStop = drop->ref();
                course->levels.push_back(root->ref());
            }
            engine::Object* list = scene.create_object("Stations", level.free_course);
            auto* nearest = list->add<game::NearestStationMarker>();
            for (std::size_t k = 0; k < station_x.size(); ++k) {
                engine::Object* st = scene.create_object("Station" + std::to_string(k), list);
                st->set_tag(game::tags::carwash);
                st->set_position({station_x[k], 0.0f, 0.0f});
                stations.push_back(st->add<engine::MinimapMarker>());
                nearest->stations.push_back(st->ref());
            }
            bus_script = level.bus(0)->add<game::pickAndDropMainScript>();
            // child(1) is the drop-off because Pick was created before Drop under each stage root;
            // swapping the two would put the pick-ups in this list.
            for (int i = 0; i < count; ++i)
                bus_script->dropPoints.push_back(course->levels[static_cast<std::size_t>(i)]->child(1)->ref());
        };
        play_free_mode();
    }
    // The markers sit on a child of the stop, so the stop is the parent of the marker's object.
    // The result is valid only after build().
    engine::Object& drop(int i) const { return *drops[static_cast<std::size_t>(i)]->object().parent(); }
    std::vector<bool> stations_shown() const {
        std::vector<bool> out;
        for (const auto* m : stations) out.push_back(m->isActive);
        return out;
    }

    game::FreeMode* course = nullptr;
    engine::Object* panel = nullptr;
    game::pickAndDropMainScript* bus_script = nullptr;
    std::vector<engine::MinimapMarker*> picks, drops, stations;
};

TEST_F(FreeCourseTest, AStageComingRoundAgainHidesItsDropOffAndReadiesItsMarker) {
    // With one stage the next stage is the same one, so the wrap happens in a single call. With
    // three, the calls go 0, 1, 2 and back to 0.
    for (const int count : {1, 3}) {
        SCOPED_TRACE(count);
        build(count);
        // The first lap at stage 0: boarded, the drop-off shown, then delivered.
        drop(0).set_active(true);
        // The marker is switched off as a finished lap leaves it, so finding it on later shows
        // that the new lap reset it.
        drops[0]->isActive = false;
        for (int k = 0; k < count; ++k) course->GenerateNextPoint();
        frames(1);
        EXPECT_EQ(course->firstLevel, 0);
        // active_self reads the drop-off's own flag; active would also be false merely because its
        // stage root was hidden.
        EXPECT_FALSE(drop(0).active_self());
        EXPECT_TRUE(drops[0]->isActive);
        EXPECT_TRUE(picks[0]->isActive);
    }
}

TEST_F(FreeCourseTest, OnlyTheStationNearestTheBusIsOnTheMap) {
    // From x = 0 the stations are 200, 40 and 300 away, so the second wins. From x = -150 the
    // first is about 51 away, and from x = 250 the third is about 58 away.
    build(1, {-200.0f, 40.0f, 300.0f});
    s.bus(0)->set_position({0.0f, 0.0f, 0.0f});
    frames(1);
    EXPECT_EQ(stations_shown(), (std::vector<bool>{false, true, false}));
    s.bus(0)->set_position({-150.0f, 0.0f, 10.0f});
    frames(1);
    EXPECT_EQ(stations_shown(), (std::vector<bool>{true, false, false}));
    s.bus(0)->set_position({250.0f, 0.0f, -30.0f});
    frames(1);
    EXPECT_EQ(stations_shown(), (std::vector<bool>{false, false, true}));
}

TEST_F(FreeCourseTest, TheFreeModeNoteShowsInFreeModeOnly) {
    for (const int mode : {1, 2, 0}) {
        SCOPED_TRACE(mode);
        store->set_int(game::keys::mode, mode);
        // This replaces the hook that build() would set, so no course is made here and the course
        // pointers must not be used.
        extra = [](engine::Scene& scene, pickdroptest::LevelScene& level) {
            engine::Object* note = scene.create_object("Note", level.pause_panel);
            level.pause_panel->add<game::FreeModeOnly>()->shown.push_back(note->ref());
        };
        load();
        // The note is a child of the pause panel, so it can only count as active once the panel is
        // open.
        controller().OnClickPauseBtn();
        const engine::Object* note = s.pause_panel->find_child("Note");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->active(), mode == 1);
    }
}

TEST_F(FreeCourseTest, ADropOffVisitPaysOnceWhateverPartOfTheBusEntersAgain) {
    build(3);
    drop(0).set_active(true);
    s.bus(0)->set_position(drop(0).position());
    bus_script->on_trigger_enter(drop(0));
    seconds(2.7);
    // Released at 2.6 s: the bus's door volume rolls into the same stop.
    bus_script->on_trigger_enter(drop(0));
    // Six more seconds leave time for a second payment to arrive. One visit gives 500 coins and
    // stage 1; a second would show in either number.
    seconds(6.0);
    EXPECT_EQ(controller().freeModeCoins, 500);
    EXPECT_EQ(course->firstLevel, 1);
}

TEST_F(FreeCourseTest, AStationOffersOncePerVisitAndAgainAfterTheBusHasLeft) {
    build(1, {0.0f});
    engine::Object& station = stations[0]->object();
    s.bus(0)->set_position({0.0f, 0.0f, 0.0f});
    bus_script->on_trigger_enter(station);
    EXPECT_TRUE(panel->active());
    course->OnCancleRefill();
    // The bus has not moved since the offer was declined, so this entry belongs to the same visit
    // and the panel stays closed.
    bus_script->on_trigger_enter(station);
    EXPECT_FALSE(panel->active());
    s.bus(0)->set_position({0.0f, 0.0f, 40.0f});
    // The frame matters: with both moves made in one go, nothing would run while the bus was away
    // and the departure could not be noticed.
    frames(1);
    s.bus(0)->set_position({0.0f, 0.0f, 0.0f});
    bus_script->on_trigger_enter(station);
    EXPECT_TRUE(panel->active());
}

}  // namespace
