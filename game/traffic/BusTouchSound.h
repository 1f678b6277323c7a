#pragma once
// A sound when the player's bus touches this object: a pedestrian brushed
// aside, a traffic car hit. Any collider of the bus counts, through its
// trigger or its body; touches within `gap` real seconds of the last one
// stay quiet, so a bus scraping along a car is heard once.
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class BusTouchSound : public engine::Component {
public:
    std::string clip = "bump";
    float volume = 1.0f;
    float gap = 1.0f;

    void on_trigger_enter(engine::Object& other) override { touched(other); }
    void on_collision_enter(engine::Object& other) override { touched(other); }
    static void describe(engine::Describer<BusTouchSound>& d);

private:
    void touched(engine::Object& other);
    double last_ = -1.0e9;
};

}  // namespace game
