#pragma once
// A driving control the player holds down: a pedal, a direction button or
// the handbrake. A finger on it, or a key or gamepad button routed to it by
// VehicleControls, holds it; `pressed` is what the vehicle reads and game
// code may set it too (a latched handbrake stays pressed until something
// lets it go).
#include "engine/content/Reflection.h"
#include "engine/ui/HitTest.h"

namespace engine {

class OnScreenButton : public PointerTarget {
public:
    bool pressed = false;

    // 0..1: 0 when not pressed, a gamepad trigger's travel while only the
    // trigger holds it, else 1.
    float amount() const;
    bool held_by_pointer() const { return pointers_ > 0; }
    // Keys and gamepad, every frame: how far they hold the button (0 lets
    // go). Only the start and the end of a hold change `pressed`.
    void set_external_hold(float amount);

    void on_pointer_down(const PointerEvent& event) override;
    void on_pointer_up(const PointerEvent& event) override;
    // A hidden control lets go of what was holding it.
    void on_disable() override;
    static void describe(Describer<OnScreenButton>& d);

private:
    int pointers_ = 0;
    float external_ = 0.0f;
};

}  // namespace engine
