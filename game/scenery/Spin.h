#pragma once
// Turning an object about one of its own axes, added to its current rotation.
#include "engine/core/Object.h"

namespace game {

inline void spin_local(engine::Object& o, const engine::Vec3& axis, float degrees) {
    o.set_local_rotation(o.local_rotation() * glm::angleAxis(glm::radians(degrees), axis));
}

}  // namespace game
