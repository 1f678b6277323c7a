/*
 * Helpers that find an object's rigid body, giving null for a null object, and log configuration
 * faults with the component's type and object path.
 */
#include "game/pickdrop/SceneSwitch.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"

namespace game::pickdrop {

engine::RigidBody* body_of(engine::Object* object) { return object ? object->get<engine::RigidBody>() : nullptr; }

// An empty reference arrives as null and yields null.
engine::RigidBody* body_of(const engine::ObjectRef& ref) { return body_of(ref.get()); }

void config_fault(const engine::Component& where, const std::string& what) {
    engine::Log::error("PICKDROP: configuration fault in " + where.type_name() + " on '" + where.object().path() +
                       "': " + what);
}

}  // namespace game::pickdrop
