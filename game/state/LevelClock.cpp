/*
 * Splits and formats played time, and steps a countdown whose two floats belong to the caller and
 * carry its whole state between frames.
 */
#include "game/state/LevelClock.h"

#include <cmath>
#include <cstdio>

namespace game::clock {

Elapsed elapsed_parts(float total_seconds) {
    Elapsed e;
    e.minutes = static_cast<long long>(std::floor(total_seconds / 60.0f));
    // The default rounding mode sends a half to the even neighbour.
    e.seconds = static_cast<long long>(std::nearbyint(std::fmod(total_seconds, 60.0f)));
    // 119.7 seconds splits into 1 minute and 59.7, which rounds to 60; the carry makes it 02:00.
    if (e.seconds == 60) {
        ++e.minutes;
        e.seconds = 0;
    }
    return e;
}

std::string elapsed_text(const Elapsed& parts) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", parts.minutes, parts.seconds);
    return buffer;
}

std::string elapsed_text(float total_seconds) { return elapsed_text(elapsed_parts(total_seconds)); }

bool count_down(float& minutes, float& seconds, float dt) {
    seconds -= dt;
    // From 2 and 0, the first step gives 1 and 60. The minutes test stops further refills once
    // they are at -1.
    if (seconds <= 0.0f && minutes >= 0.0f) {
        seconds = 60.0f;
        minutes -= 1.0f;
    }
    return minutes <= -1.0f;
}

std::string countdown_text(float minutes, float seconds) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02ld:%02ld", std::lround(minutes), std::lround(seconds));
    return buffer;
}

}  // namespace game::clock
