#pragma once
namespace engine {

class Registry;

// Registers the drivable bus ("BusVehicle", "WheelVisuals") and the on-screen
// driving controls ("OnScreenSteeringWheel", "OnScreenButton", "VehicleControls").
void register_vehicle_components(Registry& r);

}  // namespace engine
