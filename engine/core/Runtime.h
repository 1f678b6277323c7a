#pragma once
// The runtime runs the frame: the build list and scene loads, the clock,
// routines, delayed calls, queued removals, and the systems (input, physics,
// rendering) that plug into fixed points of the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"

namespace engine {

class Store;
class Component;
struct MethodInfo;

struct SceneEntry {
    std::string name;
    std::string file;  // scene file, relative to the content folder
};

// Fills a fresh scene with objects (created hooks not yet run).
using SceneSource = std::function<bool(Scene& scene, const SceneEntry& entry, std::string& error)>;

// A copy-able object tree: spawned copies belong to the scene.
struct Template {
    std::string name;
    // Builds the tree under parent (or as a root) and returns its root, or
    // nullptr with an error. It must not run any hook.
    std::function<Object*(Scene& scene, Object* parent, std::string& error)> build;
};

// An asynchronous scene load: progress reaches 0.9 once the scene's data
// is loaded and 1 when the new scene takes over, which is also when done.
class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool done() const { return done_; }
    const std::string& scene_name() const { return name_; }

private:
    friend class Runtime;
    std::string name_;
    int index_ = -1;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    std::unique_ptr<Scene> staged_;
};

// A part of the platform that works at fixed points of the frame.
class System {
public:
    virtual ~System() = default;
    virtual void before_frame(Runtime&) {}                 // input
    virtual void fixed_update(Runtime&, double /*dt*/) {}  // physics, with scaled frame time
    virtual void render(Runtime&) {}
    virtual void scene_changed(Runtime&) {}  // a new scene has taken over
    virtual void scene_ending(Runtime&) {}   // the current scene is about to be destroyed
};

struct Clock {
    double time_scale = 1.0;
    double dt = 0.0;           // scaled frame time
    double unscaled_dt = 0.0;  // real frame time
    double time = 0.0;         // scaled game time since the game started
    double real_time = 0.0;
    std::uint64_t frame = 0;
};

class Runtime {
public:
    explicit Runtime(Store& store);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime running a frame or a load on this thread, else the newest
    // one made on it; nullptr when there is none.
    static Runtime* current();

    Store& store() const { return store_; }
    // What this runtime owns besides its scene (see Services).
    Services& services() { return services_; }
    const Services& services() const { return services_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    float time_scale() const { return static_cast<float>(clock_.time_scale); }
    // Negative scales are taken as 0.
    void set_time_scale(float scale);
    float dt() const { return static_cast<float>(clock_.dt); }
    float time() const { return static_cast<float>(clock_.time); }

    // Build list and scene loading.
    void set_build_list(std::vector<SceneEntry> entries, SceneSource source);
    const std::vector<SceneEntry>& build_list() const { return build_list_; }
    int scene_index(const std::string& name) const;  // -1 when not in the list
    // Loads at once (start-up and tests); false with a logged error when the
    // scene cannot be built, and the current scene stays.
    bool load_now(int index);
    // Requests, applied at the end of the frame; a later request wins.
    void load_scene(int index);
    void load_scene(const std::string& name);
    std::shared_ptr<AsyncLoad> load_scene_async(const std::string& name);
    Scene* scene() const { return scene_.get(); }
    bool load_pending() const { return pending_load_ >= 0; }

    // One frame of real_dt seconds (already clamped by the caller).
    void run_frame(double real_dt);

    // Finds, in scene order, from the scene's index: each costs in
    // proportion to what it returns.
    Object* find_with_tag(const std::string& tag) const;
    std::vector<Object*> find_all_with_tag(const std::string& tag) const;
    Object* find_object(const std::string& path) const;
    template <class T>
    T* find_component(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> find_components(bool include_inactive = false) const;
    Component* find_component_by_type_name(const std::string& type_name, bool include_inactive) const;

    // Structure.
    Object* spawn(const Template& tmpl, const Vec3& position, const Quat& rotation, Object* parent = nullptr);
    void destroy(Object* object, float delay = 0.0f);
    void register_template(std::shared_ptr<const Template> tmpl);
    std::shared_ptr<const Template> find_template(const std::string& name) const;

    // Routines and delayed calls (used through Component).
    RoutineId start_routine(Component& owner, Routine routine);
    void stop_routine(RoutineId id);
    void stop_routines_of(const Component& owner);
    std::size_t routine_count() const;
    void invoke(Component& owner, const std::string& method, float seconds);
    void cancel_invoke(const Component& owner, const std::string& method);
    bool is_invoking(const Component& owner, const std::string& method) const;

    // Work done once a frame for many objects alike, where the due routines
    // run (after the per-frame hooks) and ahead of them: one pass over all
    // of them instead of a routine each. The key names the pass; adding it
    // again replaces it.
    void add_routine_pass(const void* key, std::function<void()> pass);
    void remove_routine_pass(const void* key);

    // Systems are not owned.
    void add_system(System* system);
    void remove_system(System* system);

    // Called by Object when a subtree stops being active.
    void object_deactivated(Object* object);
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

private:
    class Running;
    struct RoutineState;
    struct DelayedCall;
    struct TimedRemoval {
        ObjectRef object;
        double remaining;
    };

    void start_pass();
    void frame_hooks();
    void after_frame_hooks();
    void resume(RoutineState& state);
    void run_due_routines(bool end_of_frame);
    void run_due_calls();
    void sweep_routines();
    void apply_removals();
    void apply_pending_load();
    void advance_async_loads();
    std::unique_ptr<Scene> build_scene(int index, std::string& error);
    void take_over(std::unique_ptr<Scene> scene);
    void forget_component_work(Object* root);

    Store& store_;
    // Before the scene: the scene's components use the services to the end.
    Services services_;
    Clock clock_;
    std::vector<SceneEntry> build_list_;
    SceneSource source_;
    std::unique_ptr<Scene> scene_;
    int pending_load_ = -1;
    std::vector<std::shared_ptr<AsyncLoad>> async_loads_;
    std::vector<System*> systems_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::vector<std::pair<const void*, std::function<void()>>> routine_passes_;
    std::vector<DelayedCall> calls_;
    std::vector<ObjectRef> removals_;
    std::vector<TimedRemoval> timed_removals_;
    std::vector<std::shared_ptr<const Template>> templates_;
    RoutineId next_routine_id_ = 1;
    bool in_end_of_frame_ = false;
    bool quit_requested_ = false;
};

template <class T>
T* Runtime::find_component(bool include_inactive) const {
    return scene_ ? scene_->index().template first_component<T>(include_inactive) : nullptr;
}

template <class T>
std::vector<T*> Runtime::find_components(bool include_inactive) const {
    return scene_ ? scene_->index().template all_components<T>(include_inactive) : std::vector<T*>();
}

template <class T>
T* Component::find_component(bool include_inactive) const {
    return runtime().template find_component<T>(include_inactive);
}

}  // namespace engine
