#pragma once
namespace engine {
class Registry;
}

namespace game {

// The spinning scenery and the traffic cars' wheels, and the components that
// only hold their place on scenery objects.
void register_scenery_components(engine::Registry& r);

}  // namespace game
