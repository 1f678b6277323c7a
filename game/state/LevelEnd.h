#pragma once
// The end of a level, fail or complete, for every mode's level controller:
// decided once, the reward paid into the saved balance, the next level's
// key unlocked, a completed run rated and kept as the level's record, the
// end panel shown with what was earned, the balance, the level, why it failed
// or how fast it went, and the game's time stopped behind the panel.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"
#include "game/state/LevelRecord.h"
#include "game/state/LevelResultPanel.h"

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
    // The level, for the panel's title; 0 for none (free mode).
    std::int32_t level = 0;
    // Why a fail ended the level; empty for a completion.
    std::string reason;
    // A completion's run: rated against its target and saved as the record.
    std::optional<RunRecord> run;
    // The panel's lines for the level, the reason and the run; may be empty.
    engine::CompRef<LevelResultPanel> result_panel;
    // Whether the game's time stops behind the panel; a level that lets the
    // scene play on behind its fail panel keeps it running.
    bool stop_time = true;
};

// Ends the level unless `ended` says it has ended already: later calls change
// nothing, so no reward is paid twice. Returns whether this call ended it.
// Steps: decided, hide, unlock, pay, record, figures, show, time scale 0
// (unless the ending keeps time running).
bool end_level(engine::Runtime& runtime, bool& ended, const LevelEnding& ending);

}  // namespace game
