#pragma once
// The end of a level, fail or complete, for every mode's level controller:
// decided once, the reward paid into the saved balance, the next level's
// key unlocked, the end panel shown with what was earned and the balance,
// and the game's time stopped behind the panel.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"

namespace engine {
class Runtime;
}

namespace game {

struct LevelEnding {
    // Coins added to the saved "rewardedCoins"; 0 writes nothing.
    std::int32_t reward = 0;
    // A saved key set to 1 (the next level's unlock); empty for none.
    std::string unlock_key;
    // The driving screen's parts to take away, then the panel and its buttons.
    std::vector<engine::ObjectRef> hide;
    std::vector<engine::ObjectRef> show;
    // The panel's two figures: the reward, and the balance after it.
    engine::CompRef<engine::Text> reward_text;
    engine::CompRef<engine::Text> balance_text;
};

// Ends the level unless `ended` says it has ended already: later calls change
// nothing, so no reward is paid twice. Returns whether this call ended it.
// Steps: decided, hide, unlock, pay, figures, show, time scale 0.
bool end_level(engine::Runtime& runtime, bool& ended, const LevelEnding& ending);

}  // namespace game
