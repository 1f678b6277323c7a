/*
 * Keeps an event's listeners and runs its handlers. fire() looks each binding's method up by name
 * in the target's reflected type, fits the argument to it and calls it, then calls the listeners;
 * a binding that cannot be called does not stop the ones after it.
 */
#include "engine/content/Event.h"

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

int Event::add_listener(std::function<void(const Value&)> listener) {
    // The id, not the position, names a listener, so removing one leaves the other ids valid.
    listeners_.emplace_back(next_id_, std::move(listener));
    return next_id_++;
}

void Event::remove_listener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (it->first == id) {
            listeners_.erase(it);
            return;
        }
}

void Event::fire(const Value& value) const {
    // Copies: a handler may add listeners or bindings to this event.
    const auto bindings = bindings_;
    // A listener removed by a handler during this call is therefore still called once more.
    const auto listeners = listeners_;
    for (const EventBinding& b : bindings) {
        Component* target = b.target.get();
        if (!target || !target->type()) continue;
        const MethodInfo* m = target->type()->method(b.method);
        if (!m) continue;
        Value arg;
        std::string error;
        const Value& given = b.argument.is_empty() ? value : b.argument;
        // The event's value is dropped here, so a slider's event can call a method without
        // arguments; coerce_argument() would refuse it.
        if (m->arg == ArgKind::none)
            arg = Value();
        else if (!coerce_argument(given, m->arg, arg, error)) {
            Log::error("UI: event handler " + target->type_name() + "." + b.method + ": " + error);
            continue;
        }
        m->call(*target, arg);
    }
    for (const auto& [id, listener] : listeners) listener(value);
}

}  // namespace engine
