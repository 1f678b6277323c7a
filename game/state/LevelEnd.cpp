/*
 * Carries out a level's ending in one pass, driven by the LevelEnding it is given. The saved store
 * is updated first, because the panel's figures and stars come from the results of those writes,
 * and the panel is filled before it is shown.
 */
#include "game/state/LevelEnd.h"

#include <algorithm>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/state/SavedKeys.h"
#include "game/state/Progress.h"

namespace game {

namespace {

void set_all_shown(const std::vector<engine::ObjectRef>& refs, bool shown) {
    for (const engine::ObjectRef& ref : refs)
        if (engine::Object* o = ref.get()) o->set_active(shown);
}

void show_figure(const engine::CompRef<engine::Text>& text, std::int32_t value) {
    if (engine::Text* t = text.get()) t->text = std::to_string(value);
}

}  // namespace

bool end_level(engine::Runtime& runtime, bool& ended, const LevelEnding& ending) {
    if (ended) return false;
    // Set before any other work, so a repeated call made during the steps below returns at once.
    ended = true;
    set_all_shown(ending.hide, false);
    engine::Store& store = runtime.store();
    if (!ending.unlock_key.empty()) progress::unlock(store, ending.unlock_key);
    // Called for a zero reward too, since the balance is still needed for the panel.
    const std::int32_t balance = progress::pay(store, ending.reward);
    std::optional<LevelResult> result;
    if (ending.run) result = record_run(store, *ending.run);
    show_figure(ending.reward_text, ending.reward);
    show_figure(ending.balance_text, balance);
    if (LevelResultPanel* panel = ending.result_panel.get())
        panel->show(ending.level, ending.reason, result ? &*result : nullptr);
    set_all_shown(ending.show, true);
    if (ending.stop_time) runtime.set_time_scale(0.0f);
    return true;
}

}  // namespace game
