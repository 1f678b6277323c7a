#pragma once
// A traffic car the player's bus runs into stops where it is hit; it drives
// on once the bus has moved more than 20 units away (its wayrocontroller
// switches the mover back on). The level goes on: a crash with traffic is
// no fail. The sound is a BusTouchSound beside it.
#include <cstdint>

#include "engine/content/ReadOutField.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class TrafficCarCrash : public engine::Component {
public:
    engine::ReadOut<std::int32_t> hits;

    void on_collision_enter(engine::Object& other) override;
    static void describe(engine::Describer<TrafficCarCrash>& d);
};

}  // namespace game
