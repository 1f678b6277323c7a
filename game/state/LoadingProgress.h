#pragma once
// How the loading bar reads the engine's load progress. The progress reaches
// 0.9 once the scene's data is in and 1 only at the switch, so the bar is
// full at 0.9.
#include <algorithm>
#include <cstdio>
#include <string>

namespace game {

inline float loading_bar_value(float progress) {
    if (!(progress > 0.0f)) return 0.0f;  // also NaN
    return std::min(progress / 0.9f, 1.0f);
}

// The bar's value in percent in general format, up to seven significant
// digits: 0.45 -> "50%", 0.3 -> "33.33334%".
inline std::string percent_text(float progress) {
    const float percent = loading_bar_value(progress) * 100.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%.7g%%", static_cast<double>(percent));
    return text;
}

}  // namespace game
