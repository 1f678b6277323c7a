#pragma once
// The build list as the game's code addresses it: by build index or by name.
// scenes/build.json lists the same scenes in the same order.
#include <array>

namespace game::scenes {

inline constexpr int boot = 0;
inline constexpr int main_menu = 1;
inline constexpr int pick_and_drop = 2;
inline constexpr int parking = 3;
inline constexpr int timed_parking = 4;
// A flat yard with a bus and a stop zone, for trying out the driving.
inline constexpr int test_yard = 5;

inline constexpr const char* boot_name = "Boot";
inline constexpr const char* main_menu_name = "MainMenu";
inline constexpr const char* pick_and_drop_name = "PickAndDropGamePlay";
inline constexpr const char* parking_name = "ParkingGamePlay";
inline constexpr const char* timed_parking_name = "TimedParkingGamePlay";
inline constexpr const char* test_yard_name = "TestYard";

// Names in build-index order.
inline constexpr std::array<const char*, 6> names = {
    boot_name, main_menu_name, pick_and_drop_name, parking_name, timed_parking_name, test_yard_name,
};

}  // namespace game::scenes
