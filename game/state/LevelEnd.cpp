#include "game/state/LevelEnd.h"

#include <algorithm>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/state/SavedKeys.h"

namespace game {

namespace {

void set_all_shown(const std::vector<engine::ObjectRef>& refs, bool shown) {
    for (const engine::ObjectRef& ref : refs)
        if (engine::Object* o = ref.get()) o->set_active(shown);
}

void show_figure(const engine::CompRef<engine::Text>& text, std::int32_t value) {
    if (engine::Text* t = text.get()) t->text = std::to_string(value);
}

// The balance after the reward; a damaged saved balance stops at the largest figure instead of wrapping.
std::int32_t pay(engine::Store& store, std::int32_t reward) {
    const std::int64_t sum = std::int64_t{store.get_int(keys::rewarded_coins)} + reward;
    const auto balance = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    if (reward != 0) store.set_int(keys::rewarded_coins, balance);
    return balance;
}

}  // namespace

bool end_level(engine::Runtime& runtime, bool& ended, const LevelEnding& ending) {
    if (ended) return false;
    ended = true;
    set_all_shown(ending.hide, false);
    engine::Store& store = runtime.store();
    if (!ending.unlock_key.empty()) store.set_int(ending.unlock_key, 1);
    const std::int32_t balance = pay(store, ending.reward);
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
