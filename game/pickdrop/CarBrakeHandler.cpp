/*
 * Both pointer handlers go through set_handbrake, which writes the pressed state of the
 * OnScreenButton on handBrake, or reports a fault when that is missing. Until the first touch, the
 * button keeps the state it had.
 */
#include "game/pickdrop/CarBrakeHandler.h"

#include "engine/vehicle/OnScreenButton.h"

namespace game {

void CarBrakeHandler::on_pointer_down(const engine::PointerEvent&) { set_handbrake(false); }

void CarBrakeHandler::on_pointer_up(const engine::PointerEvent&) { set_handbrake(true); }

void CarBrakeHandler::set_handbrake(bool applied) {
    engine::Object* brake = handBrake.get();
    auto* button = brake ? brake->get<engine::OnScreenButton>() : nullptr;
    if (button)
        button->pressed = applied;
    else
        faults_.field(*this, &CarBrakeHandler::handBrake, "is not set or carries no OnScreenButton");
}

void CarBrakeHandler::describe(engine::Describer<CarBrakeHandler>& d) {
    d.field("handBrake", &CarBrakeHandler::handBrake);
}

}  // namespace game
