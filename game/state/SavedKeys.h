#pragma once
// Every key the game saves, in one place, so that a typo cannot split one
// setting into two. Numbered families are built here too: plain decimal
// digits, no sign, no leading zeros ("level" + 2 + "Unlock" -> "level2Unlock").
#include <array>
#include <string>

namespace game::keys {

inline constexpr const char* rewarded_coins = "rewardedCoins";
inline constexpr const char* bus_no = "busNo";
inline constexpr const char* level_no = "levelNo";
inline constexpr const char* parking_level_no = "parkinglevelno";
inline constexpr const char* mode = "mode";
inline constexpr const char* scene_to_load = "sceneToLoad";
inline constexpr const char* music = "Music";
inline constexpr const char* volume = "volume";
inline constexpr const char* games_control = "GamesControl";
inline constexpr const char* level_no_parking = "levelNoParking";
inline constexpr const char* current_bus_index = "currentbusindex";
inline constexpr const char* unlocked_level = "UnlockedLevel";
// Int: 1 the minimap turns with the bus, 0 it keeps north up; missing, the
// scene's map decides (turning). Written by the settings' map button.
inline constexpr const char* minimap_rotates = "minimapRotates";

// For tools that list or check the save (the QA runner, tests).
inline constexpr std::array<const char*, 12> fixed = {
    rewarded_coins, bus_no,        level_no,         parking_level_no,  mode,           scene_to_load, music,
    volume,         games_control, level_no_parking, current_bus_index, unlocked_level,
};

// n is a level or bus index and must not be negative.
std::string level_unlock(int n);          // "level<n>Unlock"
std::string parking_level_unlock(int n);  // "parkinglevel<n>unlock"
std::string timed_parking_unlock(int n);  // "level<n>UnlockParking"
std::string bus_owned(int n);             // "currentbusindex<n>"
std::string unlock_level(int n);          // "Unlocklevel<n>"
// A pick-and-drop level's record, written when it is completed.
std::string pickdrop_best_time(int n);  // "pickdropLevel<n>BestTime": float, seconds of the fastest run
std::string pickdrop_stars(int n);      // "pickdropLevel<n>Stars": int, the most stars earned (1 to 3)

}  // namespace game::keys

// The values stored under keys::games_control.
namespace game::controls {

inline constexpr const char* steering_wheel = "SteeringWheel";
inline constexpr const char* touch = "Touch";
inline constexpr const char* gyro = "Gyro";

}  // namespace game::controls
