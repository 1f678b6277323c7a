#pragma once
// Arithmetic on numbers read from the save. Any saved int may hold any
// 32-bit value (an old build, a damaged file, a scenario), so sums and steps
// stop at the ends of the range instead of wrapping into undefined behaviour.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace game::saved {

// a + b, held to the 32-bit range.
inline std::int32_t plus(std::int32_t a, std::int64_t b) {
    const std::int64_t sum = std::int64_t{a} + std::clamp<std::int64_t>(b, INT32_MIN, INT32_MAX);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The level after n and before n, held to the range.
inline std::int32_t next(std::int32_t n) { return plus(n, 1); }
inline std::int32_t previous(std::int32_t n) { return plus(n, -1); }

}  // namespace game::saved
