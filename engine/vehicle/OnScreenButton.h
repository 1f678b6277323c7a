#pragma once
// A driving control the player holds down: a pedal, a direction button or
// the handbrake. A finger on it, or a key or gamepad button routed to it by
// VehicleControls, holds it; `pressed` is what the vehicle reads and game
// code may set it too (a latched handbrake stays pressed until something
// lets it go).
//
// While pressed, by whatever holds it, its image darkens by pressed_tint
// and its rectangle shrinks by pressed_scale, so a finger sees it go in.
#include "engine/content/Reflection.h"
#include "engine/ui/HitTest.h"
#include "engine/vehicle/OnScreenLook.h"

namespace engine {

class OnScreenButton : public PointerTarget {
public:
    bool pressed = false;
    Vec3 pressed_tint{0.65f, 0.65f, 0.65f};  // multiplies the image's colour while pressed
    float pressed_scale = 0.9f;              // of the rectangle's size while pressed

    // 0..1: 0 when not pressed, a gamepad trigger's travel while only the
    // trigger holds it, else 1.
    float amount() const;
    bool held_by_pointer() const { return pointers_ > 0; }
    // Keys and gamepad, every frame: how far they hold the button (0 lets
    // go). Only the start and the end of a hold change `pressed`.
    void set_external_hold(float amount);

    void on_pointer_down(const PointerEvent& event) override;
    void on_pointer_up(const PointerEvent& event) override;
    // Game code may set `pressed` itself: the look follows it here.
    void on_frame() override { show_look(); }
    // A hidden control lets go of what was holding it.
    void on_disable() override;
    static void describe(Describer<OnScreenButton>& d);

private:
    void show_look();

    OnScreenLook look_;
    int pointers_ = 0;
    float external_ = 0.0f;
};

}  // namespace engine
