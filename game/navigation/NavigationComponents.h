#pragma once
namespace engine {
class Registry;
}

namespace game {

// The compass strip, its quest markers and the marker that follows the goal.
void register_navigation_components(engine::Registry& r);

}  // namespace game
