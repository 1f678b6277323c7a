/*
 * Keeps a component's lifecycle flags and turns state changes into hook calls, each guarded so
 * that a repeated request does nothing. Routines, delayed calls, finds, spawning and removal are
 * forwarded to the runtime, which is reached through the owning object's scene. So attach must
 * have run, and the object must be in a scene, before any of those are used.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeInfo.h"

namespace engine {

void Component::attach(Object* object, const TypeInfo* type, std::uint8_t hooks) {
    object_ = object;
    type_ = type;
    hooks_ = hooks;
}

Scene& Component::scene() const { return *object_->scene(); }
Runtime& Component::runtime() const { return object_->scene()->runtime(); }

std::string Component::type_name() const { return type_ ? type_->name : type_display_name(typeid(*this)); }

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new flag is kept even when no hook may run yet, so a component can be disabled before
    // its scene goes live.
    if (!object_ || !object_->scene() || !object_->scene()->live() || !object_->active()) return;
    // The early return above proves the state changed, so the old state is simply the opposite.
    notify_enabled_state(!enabled, enabled);
    if (enabled) object_->scene()->request_start_check();
}

void Component::notify_enabled_state(bool was_live, bool is_live) {
    // Before on_created has run, neither on_enable nor on_disable may be called.
    if (was_live == is_live || !created_) return;
    if (is_live)
        on_enable();
    else
        on_disable();
}

void Component::run_created() {
    if (created_) return;
    // Set before the hook, so a nested call from inside on_created returns at once instead of
    // running it twice.
    created_ = true;
    on_created();
}

void Component::run_start() {
    if (started_) return;
    // Set first for the same reason as created_.
    started_ = true;
    on_start();
}

RoutineId Component::start_routine(Routine routine) { return runtime().start_routine(*this, std::move(routine)); }
void Component::stop_routine(RoutineId id) { runtime().stop_routine(id); }
void Component::stop_all_routines() { runtime().stop_routines_of(*this); }

void Component::invoke(const std::string& method, float seconds) { runtime().invoke(*this, method, seconds); }
void Component::cancel_invoke(const std::string& method) { runtime().cancel_invoke(*this, method); }
void Component::cancel_all_invokes() { runtime().cancel_invoke(*this, std::string()); }
bool Component::is_invoking(const std::string& method) const { return runtime().is_invoking(*this, method); }

Object* Component::find_with_tag(const std::string& tag) const { return runtime().find_with_tag(tag); }
std::vector<Object*> Component::find_all_with_tag(const std::string& tag) const {
    return runtime().find_all_with_tag(tag);
}
Object* Component::spawn(const Template& tmpl, const Vec3& position, const Quat& rotation, Object* parent) {
    return runtime().spawn(tmpl, position, rotation, parent);
}
void Component::destroy(Object* object, float delay) { runtime().destroy(object, delay); }

}  // namespace engine
