#pragma once
// A component is one behaviour on an object. The engine calls its hooks at
// fixed moments of the frame; the order is the contract below.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Runtime;
class Scene;
struct TypeInfo;
struct Template;

struct PointerEvent {
    int pointer_id = 0;
    Vec2 position{0.0f};  // screen pixels, origin top-left
    Vec2 delta{0.0f};
};

// Which hooks a component type overrides, so the frame only walks the
// components that have per-frame work.
enum HookBits : std::uint8_t {
    kHookFrame = 1 << 0,
    kHookAfterFrame = 1 << 1,
};

class Component;

// Runs the hook of `count` components of one type that follow each other in
// a frame walk, in that order; see Component::frame_batch.
using BatchHook = void (*)(Component* const* first, std::size_t count);

class Component {
public:
    virtual ~Component() = default;

    // Lifecycle, in the order the engine calls it:
    // on_created  once, when the object is first active in a live scene: at
    //             scene load (all objects exist, scene order) or inside the
    //             call that activates it / spawns it.
    // on_enable   after on_created, and whenever the component becomes enabled
    //             on an active object again; on_disable is the reverse.
    // on_start    once, in the first start pass of a frame in which the
    //             component is enabled on an active object; before its first
    //             on_frame. Disabling and re-enabling repeats neither.
    // on_frame    every frame while started, enabled and active.
    // on_after_frame  after every on_frame and due routine of the frame.
    // on_trigger_enter / on_collision_enter  after a fixed physics step, once
    //             per new contact; `other` is the other collider's object
    //             (trigger) or the other body's object (collision).
    // on_pointer_down / on_pointer_up  a press or release on this object's UI.
    // on_destroy  once, before the object is removed (end of frame or scene end).
    virtual void on_created() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_start() {}
    virtual void on_frame() {}
    virtual void on_after_frame() {}
    virtual void on_trigger_enter(Object& /*other*/) {}
    virtual void on_collision_enter(Object& /*other*/) {}
    virtual void on_pointer_down(const PointerEvent& /*event*/) {}
    virtual void on_pointer_up(const PointerEvent& /*event*/) {}
    virtual void on_destroy() {}

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled and on an active object.
    bool active_and_enabled() const { return enabled_ && object_->active(); }
    Object& object() const { return *object_; }
    Scene& scene() const;
    Runtime& runtime() const;
    const TypeInfo* type() const { return type_; }
    std::string type_name() const;

    // Routines: starting runs the first step at once, up to its first wait.
    // A routine stops when its object is deactivated or removed.
    RoutineId start_routine(Routine routine);
    void stop_routine(RoutineId id);
    void stop_all_routines();

    // Delayed call of a registered method by name after `seconds` of scaled time.
    void invoke(const std::string& method, float seconds);
    void cancel_invoke(const std::string& method);
    void cancel_all_invokes();
    bool is_invoking(const std::string& method) const;

    // Shortcuts to the runtime's finds and structural changes.
    Object* find_with_tag(const std::string& tag) const;
    std::vector<Object*> find_all_with_tag(const std::string& tag) const;
    template <class T>
    T* find_component(bool include_inactive = false) const;  // defined in Runtime.h
    Object* spawn(const Template& tmpl, const Vec3& position, const Quat& rotation, Object* parent = nullptr);
    void destroy(Object* object, float delay = 0.0f);

    // A component whose on_frame has nothing to do in its present state
    // marks itself idle, and the frame walk passes it by without a call
    // until it marks itself busy again; the walk reads the mark as it
    // reaches the component, so one woken earlier in the walk runs in it.
    void set_frame_idle(bool idle) { frame_idle_ = idle; }
    bool frame_idle() const { return frame_idle_; }

    // A type with many instances may take over the walk's calls for them:
    // each run of components of the type that follow each other in the walk
    // goes to one call of its batch hook, which must check and run each in
    // turn as the walk would (run_frame_batch, run_after_frame_batch), so
    // the order of the frame is the same. Asked once per component and list
    // rebuild; nullptr (the default) for a call a component.
    virtual BatchHook frame_batch() const { return nullptr; }
    virtual BatchHook after_frame_batch() const { return nullptr; }
    // What the walks check before a call.
    bool runs_on_frame() const { return !frame_idle_ && started_ && active_and_enabled(); }
    bool runs_after_frame() const { return started_ && active_and_enabled(); }

    // Engine bookkeeping.
    bool created() const { return created_; }
    bool started() const { return started_; }
    std::uint8_t hooks() const { return hooks_; }
    void attach(Object* object, const TypeInfo* type, std::uint8_t hooks);
    void run_created();
    void run_start();
    void notify_enabled_state(bool was_live, bool is_live);

private:
    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool frame_idle_ = false;
    std::uint8_t hooks_ = 0;
};

template <class T>
constexpr std::uint8_t hook_mask_of() {
    std::uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::on_frame), void (Component::*)()>) mask |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::on_after_frame), void (Component::*)()>) mask |= kHookAfterFrame;
    return mask;
}

// Batch hooks that call T's own hook without the virtual call, each
// component checked as the walk reaches it: one woken or disabled by an
// earlier one in the same run is seen as the plain walk would see it.
template <class T>
void run_frame_batch(Component* const* first, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (first[i]->runs_on_frame()) static_cast<T*>(first[i])->T::on_frame();
}
template <class T>
void run_after_frame_batch(Component* const* first, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (first[i]->runs_after_frame()) static_cast<T*>(first[i])->T::on_after_frame();
}

template <class T>
CompRef<T>::CompRef(T* component) : owner_(component ? &component->object() : nullptr), ptr_(component) {}

}  // namespace engine

#include "engine/core/Object.inl"
