#pragma once
// Turning an object about one of its own axes, added to its current rotation.
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace game {

inline engine::Quat spin_step(const engine::Vec3& axis, float degrees) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// The turn is counted and worked out when the rotation is read, with the
// same arithmetic as turning at once (Object::turn_local).
inline void spin_local(engine::Object& o, const engine::Vec3& axis, float degrees) {
    o.turn_local(spin_step(axis, degrees));
}

// Every spinner of a run turns by the same step this frame: worked out once.
template <class Spinner>
void run_spinners(engine::Component* const* first, std::size_t count) {
    const engine::Quat step = spin_step(Spinner::kAxis, Spinner::kDegreesPerSecond * first[0]->runtime().dt());
    for (std::size_t i = 0; i < count; ++i)
        if (first[i]->runs_on_frame()) first[i]->object().turn_local(step);
}

}  // namespace game
