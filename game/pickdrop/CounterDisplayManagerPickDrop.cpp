/*
 * Runs the level's time limit and fails the level when it is used up. on_created takes the limit
 * from the saved level number, on_start reads whether free mode applies, and on_frame counts down
 * and refreshes the text. failad ends the counting for good.
 */
#include "game/pickdrop/CounterDisplayManagerPickDrop.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/LevelClock.h"
#include "game/state/SavedKeys.h"

namespace game {

void CounterDisplayManagerPickDrop::on_created() {
    failad = false;
    currentLevel = runtime().store().get_int(keys::level_no);
    LevelTimeSetter();
}

// Sets whole minutes only and leaves seconds as they are. Level 4 gets 8 minutes; numbers outside
// 1 to 9, such as 0 or 10, get 5.
void CounterDisplayManagerPickDrop::LevelTimeSetter() {
    if (currentLevel == 1 || currentLevel == 2)
        minutes = 10.0f;
    else if (currentLevel >= 3 && currentLevel <= 5)
        minutes = 8.0f;
    else if (currentLevel >= 6 && currentLevel <= 9)
        minutes = 6.0f;
    else
        minutes = 5.0f;
}

void CounterDisplayManagerPickDrop::on_start() { isFreeMode = runtime().store().get_int(keys::mode) == 1; }

void CounterDisplayManagerPickDrop::on_frame() {
    if (isFreeMode || failad) return;
    if (clock::count_down(minutes, seconds, runtime().dt())) {
        // Set before the controller is called, so the failure, or the report that none was found,
        // happens once.
        failad = true;
        if (auto* controller = find_component<GamePlayPickDrop>())
            controller->GameFailFunctionality();
        else
            faults_.scene(*this, "no GamePlayPickDrop in the scene");
        return;
    }
    engine::Text* text = CrntTimeText.get();
    if (!text) return;
    const long shown_minutes = std::lround(minutes), shown_seconds = std::lround(seconds);
    // The line is built again only when a rounded value changes; built_ forces the first one.
    if (!built_ || shown_minutes != shown_minutes_ || shown_seconds != shown_seconds_) {
        line_ = clock::countdown_text(minutes, seconds);
        shown_minutes_ = shown_minutes;
        shown_seconds_ = shown_seconds;
        built_ = true;
    }
    // Something else may have written the text since: compare, not remember.
    if (text->text != line_) text->text = line_;
}

void CounterDisplayManagerPickDrop::describe(engine::Describer<CounterDisplayManagerPickDrop>& d) {
    using C = CounterDisplayManagerPickDrop;
    d.field("failad", &C::failad);
    d.field("minutes", &C::minutes);
    d.field("seconds", &C::seconds);
    d.field("CrntTimeText", &C::CrntTimeText);
    d.field("currentLevel", &C::currentLevel);
    d.field("isFreeMode", &C::isFreeMode);
    d.method("LevelTimeSetter", &C::LevelTimeSetter);
}

}  // namespace game
