/*
 * Adds the vehicle component types to the caller's registry, each under a string equal to its
 * class name; the strings are literals, so renaming a class leaves the registered name unchanged.
 */
#include "engine/vehicle/VehicleComponents.h"

#include "engine/content/Registry.h"
#include "engine/vehicle/BusVehicle.h"
#include "engine/vehicle/OnScreenButton.h"
#include "engine/vehicle/OnScreenControls.h"
#include "engine/vehicle/OnScreenSteeringWheel.h"
#include "engine/vehicle/WheelVisuals.h"

namespace engine {

void register_vehicle_components(Registry& r) {
    r.add<BusVehicle>("BusVehicle");
    r.add<WheelVisuals>("WheelVisuals");
    r.add<OnScreenSteeringWheel>("OnScreenSteeringWheel");
    r.add<OnScreenButton>("OnScreenButton");
    r.add<VehicleControls>("VehicleControls");
}

}  // namespace engine
