// A long free-mode run on the shipped scene, with the autopilot driving the
// circuit and refuelling when low: it keeps delivering, never runs dry, and
// neither the scene's objects nor the process's resident memory grow once
// the run has settled. Simulated time at the game's fixed frame; the
// two-hour run is for `scripts/test --long` only (BUSGAME_LONG_TESTS=1).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>

#include <unistd.h>

#include "engine/core/Object.h"
#include "game/pickdrop/Autopilot.h"
#include "game/pickdrop/FreeMode.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "tests/common/Sanitizer.h"
#include "tests/common/ShippedGameTest.h"

namespace {

// The sanitizer keeps freed memory in quarantine, so resident memory says
// nothing there, and it runs the town's traffic some forty times slower: half
// an hour would take a quarter of an hour. The free-mode scenarios run under
// it instead; the plain build soaks.
using testkit::kUnderSanitizer;

constexpr int kFramesPerMinute = 60 * 60;
constexpr int kSettledMinute = 5;
constexpr long kAllowedGrowthBytes = 1024 * 1024;
// Passengers come and go with every stop: two walking off, two waiting.
constexpr std::size_t kPassengersInFlight = 4;
// A passenger's figure is a dozen objects; a bag or a hat makes one more.
constexpr std::size_t kFigureVariation = 2;

std::size_t count_objects(const engine::Object& o) {
    std::size_t n = 1;
    for (const auto& child : o.children()) n += count_objects(*child);
    return n;
}

long resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

struct Sample {
    std::size_t objects = 0;
    std::size_t routines = 0;
    long resident = 0;
    std::int32_t deliveries = 0;
};

class FreeModeSoak : public testkit::ShippedGameTest {
protected:
    void start_run() {
        store->set_int("mode", 1);
        game::Autopilot::set_engaged_by_default(*runtime, true);
        ASSERT_TRUE(runtime->load_now(scene_index()));
        frames(2);
        level = runtime->find_component<game::GamePlayPickDrop>();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->isFreeMode);
        course = level->freeModeLevels ? level->freeModeLevels->get<game::FreeMode>() : nullptr;
        ASSERT_NE(course, nullptr);
        const engine::Object* waiting = runtime->scene()->find("FreeMode/Stages/Stage0/WaitSpot1/Passenger1");
        ASSERT_NE(waiting, nullptr);
        in_flight = kPassengersInFlight * (count_objects(*waiting) + kFigureVariation);
    }

    Sample sample() const {
        Sample s;
        for (const auto& root : runtime->scene()->roots()) s.objects += count_objects(*root);
        s.routines = runtime->routine_count();
        s.resident = resident_bytes();
        s.deliveries = level->freeModeCoins / 500;
        return s;
    }

    // One simulated minute; counts the refuels (the tank jumping up) on the way.
    void minute() {
        for (int f = 0; f < kFramesPerMinute; ++f) {
            const float before = course->petroltank;
            runtime->run_frame(1.0 / 60.0);
            if (course->petroltank > before + 1.0f) ++refuels;
        }
    }

    // Runs `minutes`, checking every five that deliveries go on and nothing piles up.
    void soak(int minutes) {
        start_run();
        for (int m = 1; m <= kSettledMinute; ++m) minute();
        const Sample settled = sample();
        Sample window = settled;
        for (int m = kSettledMinute + 1; m <= minutes; ++m) {
            minute();
            ASSERT_FALSE(course->isGameOver) << "ran dry in minute " << m;
            if (m % 5 != 0) continue;
            const Sample now = sample();
            // A leg through heavy traffic and a detour to a station can take most of five minutes.
            EXPECT_GE(now.deliveries - window.deliveries, 1) << "minutes " << m - 5 << " to " << m;
            EXPECT_LE(now.objects, settled.objects + in_flight) << "objects at minute " << m;
            EXPECT_LE(now.routines, settled.routines + 2) << "routines at minute " << m;
            window = now;
        }
        const Sample end = sample();
        EXPECT_LT(end.resident - settled.resident, kAllowedGrowthBytes);
        EXPECT_GE(end.deliveries, minutes / 3) << "a delivery every three minutes or better";
        EXPECT_GE(refuels, minutes / 30) << "a tank lasts the autopilot about twenty minutes";
        std::cout << "free-mode soak, " << minutes << " min: " << end.deliveries << " deliveries, " << refuels
                  << " refuels; objects " << settled.objects << " at minute 5, " << end.objects
                  << " at the end; resident memory " << settled.resident / 1024 << " KiB at minute 5, "
                  << end.resident / 1024 << " KiB at the end (" << (end.resident - settled.resident) / 1024
                  << " KiB growth)\n";
    }

    game::GamePlayPickDrop* level = nullptr;
    game::FreeMode* course = nullptr;
    int refuels = 0;
    std::size_t in_flight = 0;
};

TEST_F(FreeModeSoak, HalfAnHourKeepsDeliveringWithoutGrowing) {
    if (kUnderSanitizer) GTEST_SKIP() << "the plain build soaks";
    soak(30);
}

TEST_F(FreeModeSoak, TwoHoursKeepDeliveringWithoutGrowing) {
    const char* long_tests = std::getenv("BUSGAME_LONG_TESTS");
    if (!long_tests || std::string(long_tests) != "1") GTEST_SKIP() << "run by scripts/test --long";
    if (kUnderSanitizer) GTEST_SKIP() << "the plain build soaks";
    soak(120);
}

}  // namespace
