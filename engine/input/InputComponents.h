#pragma once
namespace engine {

// Registers the on-screen driving controls: "OnScreenSteeringWheel",
// "OnScreenButton" and "VehicleControls".
void register_input_components();

}  // namespace engine
