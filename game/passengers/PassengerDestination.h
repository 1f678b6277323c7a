#pragma once
// Where alighting passengers walk to: every passenger that enters is removed.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class PassengerDestination : public engine::Component {
public:
    void on_trigger_enter(engine::Object& other) override;
};

}  // namespace game
