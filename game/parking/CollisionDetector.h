#pragma once
// On the player's bus in the parking scene: a solid contact with an
// obstacle ("FailPoint") fails the level, one with the target
// ("TargetPoint") completes it; anything else is ignored.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"

namespace game {

class GameManager;

class CollisionDetector : public engine::Component {
public:
    engine::CompRef<GameManager> gameManager;

    void on_collision_enter(engine::Object& other) override;

    static void describe(engine::Describer<CollisionDetector>& d);

private:
    ConfigFaults faults_{"PARKING"};
};

}  // namespace game
