#pragma once
// How high the follow cameras sit above each bus, by the saved "busNo".
#include <array>
#include <cstdint>
#include <optional>

namespace game {

inline constexpr std::array<float, 3> kBusCameraHeights = {5.0f, 10.0f, 10.0f};

// The height for a saved bus number, or nothing for a number with no bus.
inline std::optional<float> bus_camera_height(std::int32_t bus_no) {
    if (bus_no < 0 || bus_no >= static_cast<std::int32_t>(kBusCameraHeights.size())) return std::nullopt;
    return kBusCameraHeights[static_cast<std::size_t>(bus_no)];
}

}  // namespace game
