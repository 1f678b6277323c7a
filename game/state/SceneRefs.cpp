/*
 * Finds an object's rigid body; the reference form resolves first, then relies on the pointer
 * form's null check.
 */
#include "game/state/SceneRefs.h"

#include "engine/physics/RigidBody.h"

namespace game::refs {

engine::RigidBody* body_of(engine::Object* object) { return object ? object->get<engine::RigidBody>() : nullptr; }

engine::RigidBody* body_of(const engine::ObjectRef& ref) { return body_of(ref.get()); }

}  // namespace game::refs
