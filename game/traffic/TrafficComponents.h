#pragma once
namespace engine {
class Registry;
}

namespace game {

// The town's traffic: light heads, stop lines, traffic triggers, the cars'
// and pedestrians' controllers and what happens when the bus touches them.
void register_traffic_components(engine::Registry& r);

}  // namespace game
