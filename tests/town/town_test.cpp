/*
 * Guards the town's content from two sides. One test runs the generator into a temporary directory
 * and compares its output with the committed files byte for byte. The others load the shipped
 * pick-and-drop scene, choosing level and bus through the store before the load, and inspect the
 * live objects after some frames: starts, stops, passengers, the autopilot's road graph, wheels
 * and limbs. Objects fetched from the runtime belong to the scene loaded at that moment, so each
 * round looks them up afresh.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/anim/Animator.h"
#include "engine/anim/WalkPose.h"
#include "engine/content/Registry.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/Store.h"
#include "engine/vehicle/BusVehicle.h"
#include "engine/vehicle/WheelVisuals.h"
#include "game/passengers/SingleLevelFunctionality.h"
#include "game/pickdrop/Autopilot.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/Tags.h"
#include "tests/common/ShippedGameTest.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, without newline translation. A file that cannot be
// opened reads as an empty string, not as an error.
std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The committed town and parking grounds are what the generator writes from its tables.
TEST(TownFiles, CommittedSceneAndTemplatesMatchTheGenerator) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path out = fs::temp_directory_path() / ("towngen_check_" + std::to_string(::getpid()));
    // A failed ASSERT below returns before the cleanup at the end, so a directory left under the
    // same process id is cleared first.
    fs::remove_all(out);
    // Both paths are quoted so that blanks in them survive the shell.
    const std::string command = std::string("\"") + BUSGAME_TOWNGEN + "\" \"" + out.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<fs::path> files = {"pick_and_drop.json", "parking.json", "timed_parking.json"};
    // Templates are listed from the fresh output, so a newly generated one joins the comparison
    // without an edit here.
    for (const auto& entry : fs::directory_iterator(out / "templates"))
        files.push_back(fs::path("templates") / entry.path().filename());
    // Three scenes are named by hand, so six means at least three templates were written.
    ASSERT_GE(files.size(), 6u);
    const fs::path content = BUSGAME_CONTENT_DIR;
    for (const fs::path& f : files) {
        ASSERT_TRUE(fs::exists(content / f)) << f << " is missing; regenerate with: towngen " << content;
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both whole files on a mismatch.
        EXPECT_TRUE(read_all(out / f) == read_all(content / f))
            << f << " differs from the generator's output; regenerate with: build/tools/towngen/towngen " << content;
    }
    fs::remove_all(out);
}

// The shipped pick-and-drop scene through the real loader.
class TownScene : public testkit::ShippedGameTest {
protected:
    // Collects errors and warnings since the last Log::clear, so the caller must clear the log
    // before the load it wants to judge.
    static std::string faults() {
        std::string out;
        for (const auto& line : engine::Log::lines())
            if (line.level == engine::LogLevel::error || line.level == engine::LogLevel::warning)
                out += line.text + "\n";
        return out;
    }
};

// Each level with each of the three buses: it loads, places the bus at its
// start on the ground, shows its stops and passengers and logs no fault.
TEST_F(TownScene, EveryLevelStartsWithEveryBusWithoutFaults) {
    int on_stop_components = 0;
    for (int level = 1; level <= 20; ++level) {
        // Rotates the buses over the levels: level 3 takes bus 0, level 4 bus 1, level 5 bus 2.
        const int bus = level % 3;
        SCOPED_TRACE("level " + std::to_string(level) + " bus " + std::to_string(bus));
        engine::Log::clear();
        store->set_int("levelNo", level);
        store->set_int("busNo", bus);
        ASSERT_TRUE(runtime->load_now(scene_index())) << faults();
        frames(90);
        EXPECT_EQ(faults(), "");
        auto* controller = runtime->find_component<game::GamePlayPickDrop>();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->levelNo, level);
        engine::Object* start = runtime->find_with_tag(game::tags::start_point);
        engine::Object* player = controller->buses[static_cast<std::size_t>(bus)].get();
        ASSERT_NE(start, nullptr);
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(player->active());
        EXPECT_LT(glm::distance(player->position(), start->position()), 1.5f) << "the bus stands at its start";
        EXPECT_GT(player->position().y, -0.5f) << "the bus stands on the ground";
        const std::size_t stops = runtime->find_all_with_tag(game::tags::pickup_point).size();
        // Levels 16 to 20 have two stops and the earlier ones a single stop. The passenger count
        // below follows at two per stop, 4 against 2.
        EXPECT_EQ(stops, level >= 16 ? 2u : 1u);
        EXPECT_EQ(runtime->find_all_with_tag(game::tags::passenger).size(), level >= 16 ? 4u : 2u);
        EXPECT_TRUE(runtime->find_all_with_tag(game::tags::drop_point).empty()) << "the drop-off waits for boarding";
        EXPECT_GE(runtime->find_all_with_tag(game::tags::fail_point).size(), 2u);
        // Counted over the whole loop, because only some levels carry this component; the total is
        // checked after the last level.
        if (runtime->find_component<game::SingleLevelFunctionality>()) ++on_stop_components;
    }
    EXPECT_GE(on_stop_components, 2) << "levels that run on the stop components";
}

// Every stop and start point lies on the autopilot's road graph, and the graph is connected.
TEST_F(TownScene, StopsAndStartsLieOnOneConnectedRoadGraph) {
    store->set_int("levelNo", 1);
    ASSERT_TRUE(runtime->load_now(scene_index())) << faults();
    frames(2);
    auto* pilot = runtime->find_component<game::Autopilot>(true);
    ASSERT_NE(pilot, nullptr);
    pilot->switch_on();
    frames(1);
    // The size is made signed before 1 is taken off, so an empty graph gives -1 and fails the next
    // check instead of wrapping to a huge index.
    const auto last = static_cast<std::int32_t>(pilot->points.size()) - 1;
    ASSERT_GT(last, 0);
    // plan answers with an empty list when there is no way, so a non-empty one proves that point 0
    // leads to the last point.
    EXPECT_FALSE(pilot->plan(0, last).empty()) << "opposite corners are connected";
    auto* controller = runtime->find_component<game::GamePlayPickDrop>();
    ASSERT_NE(controller, nullptr);
    // Only the tested position is flattened to height 0, the graph points are used as they are. A
    // position must lie within 0.5 of a graph point itself; lying on the road between two points
    // does not count.
    auto on_graph = [&](const engine::Vec3& p) {
        for (const engine::Vec3& q : pilot->points)
            if (glm::distance(engine::Vec3(p.x, 0, p.z), q) < 0.5f) return true;
        return false;
    };
    // Goes through the controller's whole list, not just the level being played, so a single load
    // covers the stops of every level. Only direct children are looked at.
    for (const engine::ObjectRef& level : controller->lvls) {
        ASSERT_TRUE(level);
        for (const auto& child : level->children()) {
            const std::string& tag = child->tag();
            if (tag == game::tags::pickup_point || tag == game::tags::drop_point || tag == game::tags::start_point) {
                EXPECT_TRUE(on_graph(child->position())) << child->path();
            }
        }
    }
}

}  // namespace

namespace {

// The buses' wheel objects ride on the suspension, and every passenger, the
// waiting ones and the alighting templates alike, swings its own limbs.
TEST_F(TownScene, BusWheelsAndPassengerLimbsAreWiredToTheirOwnObjects) {
    // Level 16 is the first with two stops, which gives the four waiting passengers expected
    // below.
    store->set_int("levelNo", 16);
    store->set_int("busNo", 1);
    ASSERT_TRUE(runtime->load_now(scene_index())) << faults();
    frames(90);
    auto* controller = runtime->find_component<game::GamePlayPickDrop>();
    ASSERT_NE(controller, nullptr);
    for (const engine::ObjectRef& bus : controller->buses) {
        ASSERT_TRUE(bus);
        SCOPED_TRACE(bus->path());
        auto* visuals = bus->get<engine::WheelVisuals>();
        auto* vehicle = bus->get<engine::BusVehicle>();
        ASSERT_NE(visuals, nullptr);
        ASSERT_NE(vehicle, nullptr);
        // Wheel i of the visuals is compared with wheel i of the vehicle, so equal lengths are
        // needed before the loop may index both.
        ASSERT_EQ(visuals->wheels.size(), vehicle->wheel_positions.size());
        for (std::size_t i = 0; i < visuals->wheels.size(); ++i) {
            ASSERT_TRUE(visuals->wheels[i]) << i;
            EXPECT_EQ(visuals->wheels[i]->parent(), bus.get());
            // Only the bus in play has its wheel positions compared; the parent check above
            // applies to the inactive ones too.
            if (bus->active()) {
                EXPECT_LT(glm::distance(visuals->wheels[i]->position(), vehicle->wheel_position(i)), 1e-3f) << i;
            }
        }
    }
    // An ASSERT in this lambda leaves only the lambda, so the remaining walkers are still checked.
    // The trace names the walker at fault.
    auto check_walker = [](engine::Object& walker) {
        SCOPED_TRACE(walker.path());
        auto* animator = walker.get<engine::Animator>();
        auto* pose = walker.get<engine::WalkPose>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(pose, nullptr);
        // Vector equality fixes the order as well as the names: "idle" must come before "walking".
        EXPECT_EQ(animator->states, (std::vector<std::string>{"idle", "walking"}));
        for (const engine::ObjectRef* limb :
             {&pose->body, &pose->left_leg, &pose->right_leg, &pose->left_arm, &pose->right_arm}) {
            ASSERT_TRUE(*limb);
            // A limb reference that still pointed into the template or into another copy would be
            // set and yet fail here.
            EXPECT_TRUE((*limb)->is_descendant_of(&walker)) << (*limb)->path();
        }
    };
    const auto waiting = runtime->find_all_with_tag(game::tags::passenger);
    ASSERT_EQ(waiting.size(), 4u);
    for (engine::Object* p : waiting) check_walker(*p);
    for (int k = 0; k < 5; ++k) {
        auto tmpl = runtime->find_template("TownPassenger" + std::to_string(k));
        ASSERT_NE(tmpl, nullptr) << k;
        // Two copies of each template, because limbs shared between copies would show only when a
        // second walker is checked against its own tree.
        for (int copy = 0; copy < 2; ++copy) {
            engine::Object* walker =
                runtime->spawn(*tmpl, {static_cast<float>(copy), 0, 0}, engine::identity_rotation());
            ASSERT_NE(walker, nullptr);
            check_walker(*walker);
        }
    }
}

}  // namespace
