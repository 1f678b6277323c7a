/*
 * The saved level number picks the minutes when the component is created, and on_frame then counts
 * minutes and seconds down as two separate floats. When they run out, failad stops the counting
 * and the scene's GamePlayPickDrop is told to fail the level.
 */
#include "game/pickdrop/CounterDisplayManagerPickDrop.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/SavedKeys.h"

namespace game {

void CounterDisplayManagerPickDrop::on_created() {
    failad = false;
    currentLevel = runtime().store().get_int(keys::level_no);
    LevelTimeSetter();
}

// Later levels get less time. A number outside the listed bands, such as 0 or 10, gets 5 minutes.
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
    seconds -= runtime().dt();
    // A new minute starts full; what went below zero is dropped.
    if (seconds <= 0.0f && minutes >= 0.0f) {
        seconds = 60.0f;
        minutes -= 1.0f;
    }
    // Minute 0 still has its own 60 seconds, so time is up at -1 and not at 0.
    if (minutes <= -1.0f) {
        // Set before the call, because the controller's fail_reason reads this flag to answer
        // "Time is up".
        failad = true;
        if (auto* controller = find_component<GamePlayPickDrop>())
            controller->GameFailFunctionality();
        else
            faults_.scene(*this, "no GamePlayPickDrop in the scene");
        return;
    }
    if (engine::Text* text = CrntTimeText.get()) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%02ld:%02ld", std::lround(minutes), std::lround(seconds));
        text->text = buffer;
    }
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
