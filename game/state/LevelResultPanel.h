#pragma once
// The level's own lines on an end panel, beside the coins the controller
// fills in: which level, why it failed, the time taken against the level's
// record, and the stars of the run. Filled once, when the level is decided.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"
#include "game/state/LevelRecord.h"

namespace game {

// Shows a star picture lit (earned) or dimmed.
void light_star(engine::Image& star, bool lit);

class LevelResultPanel;

// The result lines on a panel object, or an empty reference when it has none.
engine::CompRef<LevelResultPanel> result_panel_of(const engine::ObjectRef& panel);

// Why a fail ended a level, as the fail panel says it.
namespace fail_reasons {
inline constexpr const char* obstacle = "You hit an obstacle";
inline constexpr const char* time_up = "Time is up";
inline constexpr const char* out_of_fuel = "Out of fuel";
}  // namespace fail_reasons

class LevelResultPanel : public engine::Component {
public:
    engine::CompRef<engine::Text> level_text;   // "Level 7"
    engine::CompRef<engine::Text> reason_text;  // why a fail ended the level
    engine::CompRef<engine::Text> time_text;    // "Time 01:23"
    engine::CompRef<engine::Text> best_text;    // "Best 01:10", or "New best!"
    // Star pictures, lit from the first for each star earned.
    std::vector<engine::ObjectRef> stars;
    // What the panel shows now, for checks: the stars lit.
    std::int32_t shown_stars = 0;

    // level 0 leaves the title as it is; a null result shows no time, best or stars.
    void show(std::int32_t level, const std::string& reason, const LevelResult* result);

    static void describe(engine::Describer<LevelResultPanel>& d);

private:
    void light_stars(std::int32_t lit);
};

}  // namespace game
