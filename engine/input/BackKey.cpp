#include "engine/input/BackKey.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace engine {

void BackKey::on_frame() {
    // Most frames no key goes down: no name to look up.
    const Input& input = Input::of(runtime());
    if (!input.no_key_pressed() && input.key_pressed(key)) press();
}

bool BackKey::press() {
    for (const ObjectRef& ref : buttons) {
        Object* object = ref.get();
        const Button* button = object ? object->get<Button>() : nullptr;
        if (!button || !button->can_use()) continue;
        // A press and a release to every enabled component, as a tap makes
        // them; a handler may change the object, so its list is read afresh.
        const ObjectRef held(object);
        const PointerEvent event;
        for (std::size_t i = 0; held.get() && i < object->components().size(); ++i)
            if (Component* c = object->components()[i].get(); c->enabled()) c->on_pointer_down(event);
        for (std::size_t i = 0; held.get() && i < object->components().size(); ++i)
            if (Component* c = object->components()[i].get(); c->enabled()) c->on_pointer_up(event);
        return true;
    }
    if (fallback_scene.empty()) return false;
    runtime().load_scene(fallback_scene);
    return true;
}

void BackKey::describe(Describer<BackKey>& d) {
    d.field("buttons", &BackKey::buttons);
    d.field("key", &BackKey::key);
    d.field("fallback_scene", &BackKey::fallback_scene);
    d.method("Back", &BackKey::Back);
}

}  // namespace engine
