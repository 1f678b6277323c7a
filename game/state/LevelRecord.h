#pragma once
// A level's record: each completed run is rated in stars against the level's
// target time, and the fastest time and the most stars are kept in the saved
// store. A record only gets better: a slower run never replaces a faster one.
#include <cstdint>
#include <string>

namespace engine {
class Store;
}

namespace game {

// A completed run and where its level's record is saved.
struct RunRecord {
    std::string best_time_key;  // float, seconds
    std::string stars_key;      // int, 1 to 3
    float time = 0.0f;          // seconds the run took
    float target = 0.0f;        // seconds; three stars at or under it
};

// What the end panel shows of a run and of the record after it.
struct LevelResult {
    std::int32_t stars = 0;  // this run's; 0 when no run was rated (a fail)
    float time = 0.0f;
    float best_time = 0.0f;  // the saved best after this run; 0 when there is none
    std::int32_t best_stars = 0;
    bool new_best = false;
};

inline constexpr std::int32_t kMaxStars = 3;

// Three stars at or under the target, two up to half as long again, else
// one; a level without a usable target gives one for finishing.
std::int32_t stars_for(float time, float target);

// Rates the run and saves what it improves. A saved best that is not a
// positive number, or saved stars outside 1 to 3, count as no record.
LevelResult record_run(engine::Store& store, const RunRecord& run);

// The saved record of a level, for the menu.
LevelResult saved_record(const engine::Store& store, const std::string& best_time_key, const std::string& stars_key);

// Minutes and whole seconds, "01:23"; a bad or negative time shows "--:--".
std::string clock_text(float seconds);

}  // namespace game
