#pragma once
// Poses a vehicle's wheel objects after each frame: each one at its
// suspension's wheel, the steered (front) wheels turned by the steering
// angle, all of them rolled by the distance driven. A wheel object shows a
// wheel whose axle lies along its own x (the "bus_wheel" model).
#include <vector>

#include "engine/content/ReadOutField.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/vehicle/BusVehicle.h"

namespace engine {

class WheelVisuals : public Component {
public:
    // The vehicle; when empty, the BusVehicle on this object.
    CompRef<BusVehicle> vehicle;
    // One object per wheel, in the vehicle's wheel order; an empty entry
    // leaves that wheel unshown.
    std::vector<ObjectRef> wheels;
    // How far the wheels have rolled in all, forwards positive.
    ReadOut<float> spin_degrees;

    void on_after_frame() override;
    static void describe(Describer<WheelVisuals>& d);

private:
    BusVehicle* target();
    double spin_radians_ = 0.0;
    // The BusVehicle on this object, found once: components leave only with
    // their object, so the first one stays the first while the handle holds.
    CompRef<BusVehicle> own_;
};

}  // namespace engine
