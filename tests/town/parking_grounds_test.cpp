/*
 * Loads the real parking scenes level by level, with the level and bus numbers put in the store
 * before each load, and lets them run for 90 frames. It then checks that nothing was logged as a
 * fault, that the bus stands where the level wants it, and that the round is still undecided. The
 * log is shared between rounds, so each round clears it before loading; otherwise one level's
 * fault would be reported again under the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/parking/FinishPointParking.h"
#include "game/parking/GameManager.h"
#include "game/parking/GamePlayParking.h"
#include "game/parking/ParkingRoute.h"
#include "game/state/Tags.h"
#include "tests/common/ShippedGameTest.h"

namespace {

// The shipped parking grounds through the real loader and physics.
class ParkingGrounds : public testkit::ShippedGameTest {
protected:
    // Joins the error and warning lines logged since the last clear, one per line. An empty result
    // means no fault, and comparing it with "" makes a failure print the messages themselves.
    static std::string faults() {
        std::string out;
        for (const auto& line : engine::Log::lines())
            if (line.level == engine::LogLevel::error || line.level == engine::LogLevel::warning)
                out += line.text + "\n";
        return out;
    }
    static std::string trace(int level, int bus) {
        return "level " + std::to_string(level) + " bus " + std::to_string(bus);
    }
    // The active level's route: a point per leg, each with its gear.
    static void expect_route(engine::Object* level) {
        // A failed ASSERT in a helper returns from the helper only. It guards the dereferences
        // below, while the calling test carries on with its next level.
        ASSERT_NE(level, nullptr);
        const auto* route = level->get<game::ParkingRoute>();
        ASSERT_NE(route, nullptr) << level->path();
        EXPECT_GE(route->points.size(), 5u);
        // points and reverse are parallel lists: entry i of one belongs with entry i of the other,
        // so their lengths must agree.
        EXPECT_EQ(route->points.size(), route->reverse.size());
    }
};

// Each level with each of the three buses: it loads without a fault, the
// bus stands at the level's spawn point on the ground, the target is there,
// and standing still for a second and a half touches nothing.
TEST_F(ParkingGrounds, EveryParkingLevelStartsClearOfItsObstacles) {
    for (int level = 1; level <= 10; ++level) {
        // The bus rotates with the level: level 1 takes bus 1, level 2 bus 2, level 3 bus 0, level
        // 4 bus 1 again.
        const int bus = level % 3;
        SCOPED_TRACE(trace(level, bus));
        engine::Log::clear();
        store->set_int("parkinglevelno", level);
        store->set_int("busNo", bus);
        ASSERT_TRUE(runtime->load_now(scene_index("ParkingGamePlay"))) << faults();
        frames(90);
        EXPECT_EQ(faults(), "");
        auto* manager = runtime->find_component<game::GameManager>();
        ASSERT_NE(manager, nullptr);
        // Guards the index level - 1 used on levels below: levels count from 1 in the store but
        // from 0 in the lists.
        ASSERT_EQ(manager->levels.size(), 10u);
        engine::Object* player = manager->buses[static_cast<std::size_t>(bus)].get();
        engine::Object* spawn = manager->spawnPoints[static_cast<std::size_t>(level - 1)].get();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(spawn, nullptr);
        // A distance in three dimensions, so a bus that sank or fell uses up the 1.5 as well as
        // one that rolled away.
        EXPECT_LT(glm::distance(player->position(), spawn->position()), 1.5f) << "the bus stands at its spawn";
        EXPECT_GT(player->position().y, -0.5f) << "the bus stands on the ground";
        EXPECT_FALSE(manager->decided()) << "the bus starts touching an obstacle or the target";
        EXPECT_EQ(runtime->find_all_with_tag(game::tags::target_point).size(), 1u);
        expect_route(manager->levels[static_cast<std::size_t>(level - 1)].get());
    }
}

TEST_F(ParkingGrounds, EveryTimedLevelStartsClearOfItsHurdles) {
    for (int level = 1; level <= 15; ++level) {
        const int bus = level % 3;
        SCOPED_TRACE(trace(level, bus));
        engine::Log::clear();
        store->set_int("levelNo", level);
        store->set_int("busNo", bus);
        ASSERT_TRUE(runtime->load_now(scene_index("TimedParkingGamePlay"))) << faults();
        frames(90);
        EXPECT_EQ(faults(), "");
        auto* controller = runtime->find_component<game::GamePlayParking>();
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(controller->lvls.size(), 15u);
        engine::Object* player = controller->buses[static_cast<std::size_t>(bus)].get();
        // Here the start is found by its tag, not through a list on the controller as in the
        // parking test.
        engine::Object* start = runtime->find_with_tag(game::tags::start_point);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(start, nullptr);
        EXPECT_LT(glm::distance(player->position(), start->position()), 1.5f) << "the bus stands at its start";
        EXPECT_FALSE(controller->decided()) << "the bus starts inside a hurdle or the finish";
        EXPECT_EQ(runtime->find_components<game::FinishPointParking>(false).size(), 1u) << "one finish point";
        expect_route(controller->lvls[static_cast<std::size_t>(level - 1)].get());
    }
}

}  // namespace
