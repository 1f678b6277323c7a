#pragma once
// The level's ends, heard: the complete sting when the complete panel comes
// up, the coins of the reward just after it, the fail sting with the fail
// panel, and in free mode a coin for every delivery paid. It watches the
// level controller's panels and its free-mode purse; it changes nothing.
#include <cstdint>
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class GamePlayPickDrop;

class LevelSounds : public engine::Component {
public:
    engine::CompRef<GamePlayPickDrop> level;
    std::string complete_clip = "complete_sting";
    std::string fail_clip = "fail_sting";
    std::string coin_clip = "coin";
    float volume = 0.9f;
    // Real seconds from the complete sting to the coins, so the two are heard apart.
    float coin_delay = 0.5f;

    // What shows at the start is no news.
    void on_start() override;
    void on_frame() override;
    static void describe(engine::Describer<LevelSounds>& d);

private:
    void play(const std::string& clip);
    bool complete_shown_ = false;
    bool fail_shown_ = false;
    std::int32_t paid_ = 0;
    // Real time at which the reward's coins are due; negative when none are.
    double coins_due_ = -1.0;
};

}  // namespace game
