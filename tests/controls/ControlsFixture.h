/*
 * Builds a canvas of pedals, a wheel, steering buttons and a tilt group in code, wires them into
 * one VehicleControls, and gives tests a fixture that feeds input and reads back the driving
 * result. SetUp loads the scene, runs frames and only then looks the components up. After that a
 * test feeds fingers or keys, runs a frame so the controls take them in, and calls drive(). The
 * positions below must agree with the layouts in build_controls, since tests press the screen at
 * these points.
 */
#pragma once
// The on-screen driving controls laid out on a 1280x720 canvas:
//   Canvas/Controls            VehicleControls
//     Pedals/Accelerate        centre (1185, 625), 150x150
//     Pedals/Brake             centre (1015, 625), 150x150
//     Pedals/Handbrake         centre (1210, 360), 100x100
//     WheelGroup/Wheel         centre (170, 550), 300x300
//     ButtonsGroup/Left        centre (95, 625), 150x150
//     ButtonsGroup/Right       centre (265, 625), 150x150
//     TiltGroup/Indicator
#include "engine/vehicle/OnScreenButton.h"
#include "engine/vehicle/OnScreenControls.h"
#include "engine/vehicle/OnScreenSteeringWheel.h"
#include "tests/ui/UiFixture.h"

namespace controlstest {

using engine::DriverInput;
using engine::Object;
using engine::OnScreenButton;
using engine::OnScreenSteeringWheel;
using engine::Scene;
using engine::Vec2;
using engine::VehicleControls;

const Vec2 kAccelerate{1185, 625};
const Vec2 kBrake{1015, 625};
const Vec2 kHandbrake{1210, 360};
const Vec2 kWheel{170, 550};
const Vec2 kLeft{95, 625};
const Vec2 kRight{265, 625};

inline OnScreenButton* button(Scene& s, const char* name, Object* parent, const uitest::Place& p) {
    return uitest::ui(s, name, parent, p)->add<OnScreenButton>();
}

// Each layout lists anchor min, anchor max, offset, size and pivot. Accelerate's bottom right
// corner sits at (1280 - 20, 720 - 20) = (1260, 700), so half of 150 back gives the centre (1185,
// 625).
inline void build_controls(Scene& s) {
    Object* root = s.create_object("Controls", uitest::canvas(s));
    auto* c = root->add<VehicleControls>();
    Object* pedals = s.create_object("Pedals", root);
    c->accelerate = button(s, "Accelerate", pedals, {{1, 1}, {1, 1}, {-20, -20}, {150, 150}, {1, 1}});
    c->brake = button(s, "Brake", pedals, {{1, 1}, {1, 1}, {-190, -20}, {150, 150}, {1, 1}});
    c->handbrake = button(s, "Handbrake", pedals, {{1, 0.5f}, {1, 0.5f}, {-20, 0}, {100, 100}, {1, 0.5f}});
    // The wheel covers x 20 to 320 and y 400 to 700, which also takes in both direction buttons.
    // Presses there are told apart by which group is shown.
    Object* wheel_group = s.create_object("WheelGroup", root);
    c->wheel = uitest::ui(s, "Wheel", wheel_group, {{0, 1}, {0, 1}, {20, -20}, {300, 300}, {0, 1}})
                   ->add<OnScreenSteeringWheel>();
    Object* buttons_group = s.create_object("ButtonsGroup", root);
    c->steer_left = button(s, "Left", buttons_group, {{0, 1}, {0, 1}, {20, -20}, {150, 150}, {0, 1}});
    c->steer_right = button(s, "Right", buttons_group, {{0, 1}, {0, 1}, {190, -20}, {150, 150}, {0, 1}});
    Object* tilt_group = s.create_object("TiltGroup", root);
    s.create_object("Indicator", tilt_group)->add<engine::Image>();
    c->wheel_group = wheel_group->ref();
    c->buttons_group = buttons_group->ref();
    c->tilt_group = tilt_group->ref();
}

class ControlsTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        start(build_controls);
        frames();
        bind();
    }
    void bind() {
        // The pointers belong to the scene loaded at this moment, so a test that loads another one
        // must call bind() again before using them.
        controls = runtime->find_component<VehicleControls>(true);
        wheel = controls->wheel.get();
    }
    OnScreenButton* button(const char* path) const {
        return find(std::string("Canvas/Controls/") + path)->get<OnScreenButton>();
    }
    DriverInput drive() const { return controls->driver_input(); }
    void key(const char* name, bool down) { input().feed_key(name, down); }

    VehicleControls* controls = nullptr;
    OnScreenSteeringWheel* wheel = nullptr;
};

}  // namespace controlstest
