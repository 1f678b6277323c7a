/*
 * Picks a time limit from the saved level when created, then counts it down each frame and writes
 * it to the text. The flag failad ends the counting, and it is raised before the controller is
 * called, because the controller reads it to tell a run-out clock from an obstacle.
 */
#include "game/parking/CounterDisplayManagerParking.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/parking/GamePlayParking.h"
#include "game/state/LevelClock.h"
#include "game/state/SavedKeys.h"

namespace game {

void CounterDisplayManagerParking::on_created() {
    failad = false;
    currentLevel = runtime().store().get_int(keys::level_no);
    LevelTimeSetter();
}

// The even levels up to 10, and level 11, are the short ones.
void CounterDisplayManagerParking::LevelTimeSetter() {
    // Level 8 gets 5 minutes; level 9 is odd and level 12 is past the range, so both get 10. Only
    // minutes is set here: seconds keeps the value it had.
    const bool short_level = currentLevel == 11 || (currentLevel >= 2 && currentLevel <= 10 && currentLevel % 2 == 0);
    minutes = short_level ? 5.0f : 10.0f;
}

void CounterDisplayManagerParking::on_frame() {
    if (failad) return;
    if (clock::count_down(minutes, seconds, runtime().dt())) {
        failad = true;
        engine::Log::info("PARKING: Failed");
        if (auto* controller = find_component<GamePlayParking>())
            controller->GameFailFunctionality();
        else
            faults_.scene(*this, "no GamePlayParking in the scene");
        // Leaving here means the text keeps the last time written before the clock ran out.
        return;
    }
    if (engine::Text* text = CrntTimeText.get()) text->text = clock::countdown_text(minutes, seconds);
}

void CounterDisplayManagerParking::describe(engine::Describer<CounterDisplayManagerParking>& d) {
    using C = CounterDisplayManagerParking;
    d.field("failad", &C::failad);
    d.field("minutes", &C::minutes);
    d.field("seconds", &C::seconds);
    d.field("CrntTimeText", &C::CrntTimeText);
    d.field("currentLevel", &C::currentLevel);
    d.method("LevelTimeSetter", &C::LevelTimeSetter);
}

}  // namespace game
