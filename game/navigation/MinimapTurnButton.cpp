/*
 * Flips the turning of the scene's maps and words the button to match. The click and the label
 * both ask turns(), so show() comes last in the click, when the new state can already be read
 * back.
 */
#include "game/navigation/MinimapTurnButton.h"

#include "engine/core/Runtime.h"
#include "engine/minimap/MinimapController.h"
#include "engine/store/Store.h"
#include "game/state/SceneRefs.h"

namespace game {

using engine::MinimapController;

bool MinimapTurnButton::turns() const {
    // Maps take the saved choice when they start; a map's own default stands when nothing is saved.
    if (const auto* map = runtime().find_component<MinimapController>()) return map->rotate_with_target;
    return runtime().store().get_int(MinimapController::kRotatesKey, 1) != 0;
}

void MinimapTurnButton::OnClickMinimapTurn() {
    const bool turn = !turns();
    bool saved = false;
    // The new value is worked out before the loop, so maps that disagreed all end up alike.
    for (MinimapController* map : runtime().find_components<MinimapController>()) {
        map->set_rotate_with_target(turn);
        saved = true;
    }
    // With no map to take the choice it is stored here, in the form turns() reads: with nothing
    // saved that reads 1, so the first click stores 0.
    if (!saved) runtime().store().set_int(MinimapController::kRotatesKey, turn ? 1 : 0);
    show();
}

void MinimapTurnButton::on_start() { show(); }

void MinimapTurnButton::show() { refs::show_text(label, turns() ? turns_text : north_up_text); }

void MinimapTurnButton::describe(engine::Describer<MinimapTurnButton>& d) {
    d.field("label", &MinimapTurnButton::label);
    d.field("turns_text", &MinimapTurnButton::turns_text);
    d.field("north_up_text", &MinimapTurnButton::north_up_text);
    d.method("OnClickMinimapTurn", &MinimapTurnButton::OnClickMinimapTurn);
}

}  // namespace game
