/*
 * Rates a run and merges it into the saved record. record_run() starts from saved_record(), which
 * turns unusable saved values into 0, so the comparisons after it can take 0 as no record. Only
 * improved values are written back.
 */
#include "game/state/LevelRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/store/Store.h"

namespace game {

namespace {

constexpr float kTwoStarFactor = 1.5f;

bool usable_time(float seconds) { return std::isfinite(seconds) && seconds > 0.0f; }

}  // namespace

std::int32_t stars_for(float time, float target) {
    // For a target of 60 seconds, 60 gives three stars, 90 gives two and 91 gives one.
    if (!usable_time(target) || !std::isfinite(time)) return 1;
    if (time <= target) return 3;
    if (time <= target * kTwoStarFactor) return 2;
    return 1;
}

LevelResult saved_record(const engine::Store& store, const std::string& best_time_key, const std::string& stars_key) {
    LevelResult saved;
    const float best = store.get_float(best_time_key);
    const std::int32_t stars = store.get_int(stars_key);
    if (usable_time(best)) saved.best_time = best;
    if (stars >= 1 && stars <= kMaxStars) saved.best_stars = stars;
    return saved;
}

LevelResult record_run(engine::Store& store, const RunRecord& run) {
    LevelResult result = saved_record(store, run.best_time_key, run.stars_key);
    result.time = run.time;
    result.stars = stars_for(run.time, run.target);
    // A run of no measurable length (or a broken clock) is rated but sets no time to beat.
    if (usable_time(run.time) && (result.best_time == 0.0f || run.time < result.best_time)) {
        result.best_time = run.time;
        result.new_best = true;
        store.set_float(run.best_time_key, run.time);
    }
    // Stars are compared apart from the time, so a run can improve one and leave the other.
    if (result.stars > result.best_stars) {
        result.best_stars = result.stars;
        store.set_int(run.stars_key, result.stars);
    }
    return result;
}

std::string clock_text(float seconds) {
    // 5999 seconds is 99:59, the most that two digits of minutes can show.
    if (!std::isfinite(seconds) || seconds < 0.0f || seconds > 5999.0f) return "--:--";
    // Rounds to the nearest second before splitting, so 59.6 becomes 01:00 and never 00:60.
    const long whole = std::lround(seconds);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02ld:%02ld", whole / 60, whole % 60);
    return buffer;
}

}  // namespace game
