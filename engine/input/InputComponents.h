#pragma once
namespace engine {

// Registers the on-screen driving controls ("OnScreenSteeringWheel",
// "OnScreenButton", "VehicleControls") and the back key ("BackKey").
void register_input_components();

}  // namespace engine
