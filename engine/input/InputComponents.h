#pragma once
namespace engine {

class Registry;

// Registers the back key ("BackKey").
void register_input_components(Registry& r);

}  // namespace engine
