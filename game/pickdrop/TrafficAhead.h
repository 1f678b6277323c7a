#pragma once
// What a driver sees of the town's traffic through the windscreen: how fast
// the bus may still go so that it stops in time behind a traffic car or a
// pedestrian in its lane, or before a stop line whose light is not green.
// The autopilot drives by it; it reads the scene and changes nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

struct TrafficAhead {
    // km/h; kNoLimit when nothing is in the way.
    float limit_kmh;
    // What is in the way, for the log; empty when nothing is.
    std::string what;
    // What is in the way is a traffic car that stays put until the bus has
    // gone more than 20 units away (held for it, or stopped where it was
    // hit): waiting behind it would wait for ever.
    bool held = false;
};

inline constexpr float kNoLimit = 1.0e9f;

class wayrocontroller;
class Ai_Movement;
class TrafficLightStop;

// The scene's traffic cars, pedestrians and stop lines, in scene order,
// found again only when the scene's finds would return something else.
class TrafficLists {
public:
    void refresh(const engine::Runtime& runtime);
    std::vector<wayrocontroller*> cars;
    std::vector<Ai_Movement*> walkers;
    std::vector<TrafficLightStop*> lines;

private:
    const void* index_ = nullptr;
    std::uint64_t stamp_ = 0;
};

// `bus` faces its forward direction; `asker` is the component looking.
// `lists` keeps the finds from one look to the next.
TrafficAhead traffic_ahead(const engine::Component& asker, const engine::Object& bus, TrafficLists& lists);
TrafficAhead traffic_ahead(const engine::Component& asker, const engine::Object& bus);

}  // namespace game
