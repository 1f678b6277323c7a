#pragma once
// Object tags, compared as exact, case-sensitive strings: one spelling for
// every component that finds objects by tag or classifies contacts.
#include <array>

namespace game::tags {

inline constexpr const char* player = "Player";
inline constexpr const char* passenger = "Passenger";
inline constexpr const char* pickup_point = "PickupPoint";
inline constexpr const char* drop_point = "DropPoint";
inline constexpr const char* fail_point = "FailPoint";
inline constexpr const char* target_point = "TargetPoint";
inline constexpr const char* passenger_destination = "PassengerDestination";
inline constexpr const char* pick_drop_camera = "PickDropCamera";
inline constexpr const char* start_point = "startPoint";
inline constexpr const char* bus_enter_point = "BusEnterPoint";
inline constexpr const char* carwash = "Carwash";
// The vehicle whose arrival at a traffic stop halts the traffic bus.
inline constexpr const char* traffic_car = "trrafc";
inline constexpr const char* traffic_bus = "trafficbus";

// For tools that check scene content (the QA runner, tests).
inline constexpr std::array<const char*, 13> all = {
    player,           passenger,   pickup_point,    drop_point, fail_point,  target_point, passenger_destination,
    pick_drop_camera, start_point, bus_enter_point, carwash,    traffic_car, traffic_bus,
};

}  // namespace game::tags
