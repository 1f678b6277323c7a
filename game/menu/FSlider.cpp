/*
 * Drives an Image's fill amount from the game time that has passed since on_start.
 */
#include "game/menu/FSlider.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Ui.h"

namespace game {

void FSlider::on_start() {
    loadtime = runtime().time();
    fill(0.0f);
    loadtime = runtime().time();
}

// At 0.5 per second, one second gives 0.5 and two give 1.0; later frames pass still larger
// amounts, as nothing here clamps them.
void FSlider::on_frame() { fill((runtime().time() - loadtime) * 0.5f); }

void FSlider::fill(float amount) {
    if (engine::Image* image = object().get<engine::Image>())
        image->set_fill_amount(amount);
    else
        faults_.scene(*this, "the object has no Image");
}

void FSlider::describe(engine::Describer<FSlider>& d) { d.field("loadtime", &FSlider::loadtime); }

}  // namespace game
