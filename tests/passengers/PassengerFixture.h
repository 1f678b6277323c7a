/*
 * Adds the bus-side passenger script to the pick-and-drop test scene. SetUp hands build_bus_side
 * to the base fixture as its `extra` hook; the hook creates the objects, wires them into the
 * script and keeps plain pointers to them for the tests. A test then boards passengers by calling
 * the script's trigger handler and reads the result through the small queries on cameras, freezing
 * and walking. Its own additions go into `more`, which runs at the end of the build.
 */
#pragma once
// The pick-and-drop scene with the bus-side passenger controller on bus 0:
// per level a record with its stops, markers and waiting passengers (four
// in the two-stop levels), the walking points, the two cameras and the
// templates of alighting passengers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/passengers/PickUpPassenger.h"
#include "game/passengers/pickAndDropMainScript.h"
#include "tests/pickdrop/PickDropFixture.h"

namespace passengertest {

using Record = game::pickAndDropMainScript::levels;

// The pointers do not own anything: they refer to objects of the current scene and are collected
// anew on each build.
struct LevelStops {
    engine::Object *pick = nullptr, *drop = nullptr, *station = nullptr;
    engine::Object *pick_nav = nullptr, *drop_nav = nullptr, *finish_nav = nullptr;
    std::vector<engine::Object*> waiting;
};

// A template of one tagged object, counted when copied.
inline engine::TemplateRef tagged_template(const std::string& name, const std::string& tag,
                                           std::shared_ptr<int> copies = nullptr) {
    auto t = std::make_shared<engine::Template>();
    t->name = name;
    // Name, tag and counter are captured by value, so the builder can run long after the call that
    // made it; the shared counter lets a test read the number of copies from outside.
    t->build = [name, tag, copies](engine::Scene& scene, engine::Object* parent, std::string&) {
        engine::Object* o = scene.create_object(name, parent);
        o->set_tag(tag);
        // Without a counter the copies are simply not counted.
        if (copies) ++*copies;
        return o;
    };
    return t;
}

class BusSideTest : public pickdroptest::PickDropTest {
protected:
    void SetUp() override {
        PickDropTest::SetUp();
        // Set after the base SetUp, so the hook is in place only for scenes built from then on.
        extra = [this](engine::Scene& scene, pickdroptest::LevelScene& level) { build_bus_side(scene, level); };
    }

    void build_bus_side(engine::Scene& scene, pickdroptest::LevelScene& level) {
        // The build can run again for a new scene; without clearing, the lists would keep pointers
        // to the old one and at() would return its stops.
        stops.clear();
        points.clear();
        engine::Object* bus = level.bus(0);
        script = bus->add<game::pickAndDropMainScript>();
        main_camera = scene.create_object("MainCamera");
        side_camera = scene.create_object("SideCamera");
        // Only the main camera is on at the start, which is what driving_view() reports.
        side_camera->set_active(false);
        script->mainCamera = main_camera->ref();
        script->sideCamera = side_camera->ref();
        for (int i = 0; i < 3; ++i) {
            engine::Object* p = scene.create_object("AiPoint" + std::to_string(i));
            // The three points stand in a row at x = 1 with z = 1, 2 and 3. Their yaw of 30
            // degrees differs from the default, so a test can tell whether a passenger took it
            // over.
            p->set_position({1.0f, 0.0f, 1.0f + static_cast<float>(i)});
            p->set_yaw(30.0f);
            script->passengerAiPoints.push_back(p->ref());
            points.push_back(p);
        }
        for (int t = 0; t < 5; ++t)
            script->dropOffPersons.push_back(tagged_template("Alighting" + std::to_string(t), game::tags::passenger));
        engine::Object* records = scene.create_object("Records");
        for (int i = 0; i < pickdroptest::kLevels; ++i) {
            engine::Object* root = level.levels[static_cast<std::size_t>(i)];
            // totalLevels, levelSettings and `stops` each grow by one entry per pass, so the same
            // zero-based index means the same level in all three.
            script->totalLevels.push_back(root->ref());
            LevelStops st;
            st.pick = scene.create_object("PickStop", root);
            st.pick->set_tag(game::tags::pickup_point);
            st.drop = scene.create_object("DropStop", root);
            st.drop->set_tag(game::tags::drop_point);
            // The drop stop and the pick-up navigation start switched off, so a test can see the
            // script switch them on.
            st.drop->set_active(false);
            st.station = scene.create_object("Station", root);
            st.station->set_position({-10.0f, 0.0f, 6.0f});
            st.pick_nav = scene.create_object("PickNav", root);
            st.pick_nav->set_active(false);
            st.drop_nav = scene.create_object("DropNav", root);
            st.finish_nav = scene.create_object("FinishNav", root);
            // The records hang under an object of their own, not under the level root, so
            // switching a level off leaves its record active.
            auto* record = scene.create_object("Record" + std::to_string(i + 1), records)->add<Record>();
            // i is zero-based: i = 14 is level 15 with two passengers, i = 15 is level 16 with
            // four.
            const int waiting = i >= 15 ? 4 : 2;
            for (int w = 0; w < waiting; ++w) {
                engine::Object* person = scene.create_object("Waiting" + std::to_string(w), root);
                person->set_tag(game::tags::passenger);
                person->set_position({1.0f, 0.0f, 0.0f});
                auto* walker = person->add<game::PickUpPassenger>();
                walker->man = person->ref();
                // Disabled from the start, so walking() turns true only once something has enabled
                // the walker.
                walker->set_enabled(false);
                record->pickUpPersons.push_back(person->ref());
                st.waiting.push_back(person);
            }
            record->pickUpPoint = st.pick->ref();
            record->dropOffPoint = st.drop->ref();
            record->dropStationPoint = st.station->ref();
            record->pickUpNavigation = st.pick_nav->ref();
            record->dropOffNavigation = st.drop_nav->ref();
            record->finishPointNavigation = st.finish_nav->ref();
            script->levelSettings.push_back(record);
            stops.push_back(st);
        }
        // Runs last, when the stops, records and script are complete and can still be changed.
        if (more) more(scene, level);
    }

    // The stops and passengers of a level (1-based).
    LevelStops& at(int level) { return stops[static_cast<std::size_t>(level - 1)]; }
    engine::RigidBody& body() const { return *s.body(0); }
    bool frozen() const { return body().fully_frozen(); }
    // True as soon as one axis is held, while frozen() asks for a full freeze. A test that expects
    // a free bus needs this one, because a partly held body is not frozen() either.
    bool any_freeze() const {
        const engine::RigidBody& b = body();
        return b.freeze_position_x || b.freeze_position_y || b.freeze_position_z || b.freeze_rotation_x ||
               b.freeze_rotation_y || b.freeze_rotation_z;
    }
    // Both cameras are checked, so with both on or both off neither this nor driving_view() is
    // true.
    bool boarding_view() const { return side_camera->active() && !main_camera->active(); }
    bool driving_view() const { return main_camera->active() && !side_camera->active(); }
    static bool walking(engine::Object* person) { return person->get<game::PickUpPassenger>()->enabled(); }

    // Every passenger of the stop touches the bus.
    void board(const std::vector<engine::Object*>& people) {
        // The trigger handler is called directly, so nobody has to be moved into contact. The
        // frame afterwards lets the script react before the test looks.
        for (engine::Object* p : people) script->on_trigger_enter(*p);
        frames(1);
    }
    std::vector<engine::Object*> spawned_alighting() const {
        // Waiting passengers carry the same tag, so the name prefix given to the templates tells
        // the two groups apart.
        std::vector<engine::Object*> out;
        for (engine::Object* p : runtime->find_all_with_tag(game::tags::passenger))
            if (p->name().rfind("Alighting", 0) == 0) out.push_back(p);
        return out;
    }

    game::pickAndDropMainScript* script = nullptr;
    engine::Object* main_camera = nullptr;
    engine::Object* side_camera = nullptr;
    std::vector<engine::Object*> points;
    std::vector<LevelStops> stops;
    // Has to be assigned before the scene is built; an empty one is skipped.
    pickdroptest::Extra more;
};

}  // namespace passengertest
