#pragma once
// Holds the timed parking bus's explosion: an effect object, inactive until
// an obstacle sets it off.
//
// Fields beyond the level's table, for the finished scene:
//   explosionSound  played with the explosion (optional)
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"

namespace game {

class BusExploded : public engine::Component {
public:
    engine::ObjectRef BusExplosion;
    engine::CompRef<engine::AudioSource> explosionSound;

    void BusExplosionFunction();

    static void describe(engine::Describer<BusExploded>& d);

private:
    ConfigFaults faults_{"PARKING"};
};

}  // namespace game
