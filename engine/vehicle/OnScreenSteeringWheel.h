#pragma once
// An on-screen steering wheel: press it and drag around its centre to turn
// it by the angle swept (clockwise on screen turns right), up to
// max_angle each way. Let go and it turns back to the centre at
// return_speed, ending exactly centred. Keys and the gamepad, routed by
// VehicleControls, turn it towards a wanted lock at key_turn_speed.
//
// The object's local roll follows the wheel: roll = -angle degrees, so with
// y up and z towards the viewer a wheel turned right shows turned clockwise.
// While a finger holds it, its image brightens by held_tint.
#include "engine/content/Reflection.h"
#include "engine/ui/HitTest.h"
#include "engine/vehicle/OnScreenLook.h"

namespace engine {

class OnScreenSteeringWheel : public PointerTarget {
public:
    static constexpr float kDefaultMaxAngle = 450.0f;

    float max_angle = kDefaultMaxAngle;  // degrees each way; not positive counts as the default
    float return_speed = 720.0f;         // degrees per second back to the centre
    float key_turn_speed = 900.0f;       // degrees per second towards a key's or stick's lock
    Vec3 held_tint{1.3f, 1.3f, 1.3f};    // multiplies the image's colour while held (up to white)

    // -1 full left .. 1 full right; exactly 0 when the wheel is centred.
    float steering_input() const;
    float angle() const { return angle_; }
    bool held() const { return held_; }
    // Keys and gamepad, every frame: the wanted steering in -1..1 while no
    // finger holds the wheel; 0 lets it return.
    void set_external_steer(float target);

    void on_pointer_down(const PointerEvent& event) override;
    void on_pointer_up(const PointerEvent& event) override;
    void on_frame() override;
    // A hidden wheel is let go and centred at once.
    void on_disable() override;
    static void describe(Describer<OnScreenSteeringWheel>& d);

private:
    float limit() const;
    void drag_to(Vec2 point);
    void turn_towards(float target, float speed, float dt);
    void show_angle();
    void show_held() { look_.show(object(), held_, {held_tint, 1.0f}); }

    bool held_ = false;
    int pointer_ = 0;
    bool has_grip_ = false;  // a grip angle is known (the finger is off the centre)
    float grip_angle_ = 0.0f;
    float angle_ = 0.0f;
    float shown_angle_ = 0.0f;
    float external_ = 0.0f;
    OnScreenLook look_;
};

}  // namespace engine
