#pragma once
// Null-safe helpers for the object references a scene sets on the game's
// components: a reference left unset makes the step that needs it do nothing
// instead of crashing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"

namespace engine {
class RigidBody;
}

namespace game::refs {

// Shows or hides the referenced object; an unset reference changes nothing.
inline void set_shown(const engine::ObjectRef& ref, bool shown) {
    if (engine::Object* o = ref.get()) o->set_active(shown);
}

// Sets the referenced text; an unset reference changes nothing.
inline void show_text(const engine::CompRef<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->text = value;
}

// The rigid body on the referenced object, or nullptr.
engine::RigidBody* body_of(const engine::ObjectRef& ref);
engine::RigidBody* body_of(engine::Object* object);

}  // namespace game::refs
