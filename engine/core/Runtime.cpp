/*
 * Drives a scene through time and swaps it for another. A frame advances the clock, starts new
 * components, updates the systems, runs frame hooks, due routines and delayed calls, then
 * after-frame hooks and end-of-frame routines, and renders. Removals and requested scene loads
 * come last, when no hook of that frame is still walking the scene. Stopping a routine or
 * cancelling a call only marks it, and a later sweep takes it out, so game code may do either in
 * the middle of a pass. Both loading paths end in take_over, which drops the old scene's work
 * before the new scene goes live.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace {
// The runtimes alive on this thread, newest last: the newest is the current
// one, except while another runs a frame or a load (see Running).
thread_local std::vector<Runtime*> t_runtimes;
// Set only while a Running is in scope; it overrides the newest runtime in current().
thread_local Runtime* t_running = nullptr;
// Sums of frame times drift; a wait that is due within this is due.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// Held by unique_ptr, so its address stays the same while routines_ grows. It owns the coroutine
// frame once start_routine has released it from the Routine.
struct Runtime::RoutineState {
    RoutineId id = 0;
    ObjectRef owner;
    const Component* component = nullptr;
    Routine::Handle handle;
    double remaining = 0.0;
    std::uint64_t wait_frame = 0;  // the frame in which the current wait began
    // True while the routine is inside resume(): it must be neither resumed again nor have its
    // frame destroyed until it suspends.
    bool running = false;
    bool dead = false;
};

// Keeps the method by name and looks it up again when due. The component pointer is used only
// after the owner handle still resolves.
struct Runtime::DelayedCall {
    ObjectRef owner;
    Component* component = nullptr;
    std::string method;
    double remaining = 0.0;
    // The clock frame in which the call was scheduled; the countdown starts in the next one.
    std::uint64_t frame = 0;
    bool cancelled = false;
};

// Makes a runtime the current one of its thread, and its log the thread's
// log, for the length of a frame or a load.
class Runtime::Running {
public:
    // Scopes nest, as when run_frame ends in load_now, so the previous runtime is put back rather
    // than cleared.
    explicit Running(Runtime& runtime) : previous_(t_running) {
        t_running = &runtime;
        route_log();
    }
    ~Running() {
        t_running = previous_;
        route_log();
    }
    // The thread's log goes to the current runtime's lines.
    static void route_log() {
        Runtime* now = Runtime::current();
        Log::route_thread(now ? &now->services_.log() : nullptr);
    }

private:
    Runtime* previous_;
};

Runtime::Runtime(Store& store) : store_(store) {
    t_runtimes.push_back(this);
    Running::route_log();
}

// Systems hear of the ending before teardown, and coroutine frames are destroyed before the scene
// is released.
Runtime::~Runtime() {
    {
        // The scene's last hooks log to this runtime's lines.
        Running running(*this);
        if (scene_) {
            for (System* s : systems_) s->scene_ending(*this);
            scene_->teardown();
        }
        for (auto& r : routines_)
            if (r->handle) r->handle.destroy();
        routines_.clear();
        scene_.reset();
        // Callers may still hold an AsyncLoad through its shared_ptr. Its staged scene was built
        // with a pointer to this runtime, so it must go now.
        for (auto& load : async_loads_) load->staged_.reset();
    }
    t_runtimes.erase(std::remove(t_runtimes.begin(), t_runtimes.end(), this), t_runtimes.end());
    // The Running above has put back whatever ran before, which is this runtime if it is destroyed
    // inside its own frame.
    if (t_running == this) t_running = nullptr;
    Running::route_log();
}

Runtime* Runtime::current() {
    if (t_running) return t_running;
    return t_runtimes.empty() ? nullptr : t_runtimes.back();
}

// Zero, negative and NaN scales all give 0, so game time can stop but not run backwards.
void Runtime::set_time_scale(float scale) { clock_.time_scale = scale > 0.0f ? scale : 0.0f; }

void Runtime::set_build_list(std::vector<SceneEntry> entries, SceneSource source) {
    build_list_ = std::move(entries);
    source_ = std::move(source);
}

int Runtime::scene_index(const std::string& name) const {
    // With duplicate names the first entry wins.
    for (std::size_t i = 0; i < build_list_.size(); ++i)
        if (build_list_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Builds a scene without making it live. On failure it fills error and returns nullptr, and a
// partly built scene is freed on the way out.
std::unique_ptr<Scene> Runtime::build_scene(int index, std::string& error) {
    // Checked here as well as at the request, because a pending load keeps only an index and the
    // list can be replaced before it is used.
    if (index < 0 || index >= static_cast<int>(build_list_.size())) {
        error = "scene index " + std::to_string(index) + " is not in the build list";
        return nullptr;
    }
    const SceneEntry& entry = build_list_[index];
    auto scene = std::make_unique<Scene>(this, entry.name, index);
    if (!source_) {
        error = "no scene source is set";
        return nullptr;
    }
    if (!source_(*scene, entry, error)) return nullptr;
    return scene;
}

// Makes an already built scene the current one. The next scene must not be null; both callers
// check that the build worked first.
void Runtime::take_over(std::unique_ptr<Scene> next) {
    if (scene_) {
        for (System* s : systems_) s->scene_ending(*this);
        scene_->teardown();
    }
    // Routines and calls belong to the old scene's components.
    for (auto& r : routines_) r->dead = true;
    // A routine that is running right now survives this sweep, marked dead, and goes in a later
    // one.
    sweep_routines();
    calls_.clear();
    removals_.clear();
    timed_removals_.clear();
    // The old scene is freed here. The new one is in place before go_live, so its hooks find it
    // through the runtime, and systems are told only after that.
    scene_ = std::move(next);
    Log::info("CORE: scene '" + scene_->name() + "' (" + std::to_string(scene_->build_index()) + ") started");
    scene_->go_live();
    for (System* s : systems_) s->scene_changed(*this);
}

// The new scene is built before the old one is touched, so a failed load leaves the current scene
// running.
bool Runtime::load_now(int index) {
    Running running(*this);
    std::string error;
    auto next = build_scene(index, error);
    if (!next) {
        Log::error("CORE: cannot load scene " + std::to_string(index) + ": " + error);
        return false;
    }
    take_over(std::move(next));
    return true;
}

// Only notes the request; run_frame applies it at its end. A later request in the same frame
// replaces this one, while a bad index leaves it standing.
void Runtime::load_scene(int index) {
    if (index < 0 || index >= static_cast<int>(build_list_.size())) {
        Log::error("CORE: load of scene index " + std::to_string(index) + " ignored: not in the build list");
        return;
    }
    pending_load_ = index;
}

void Runtime::load_scene(const std::string& name) {
    const int index = scene_index(name);
    if (index < 0) {
        Log::error("CORE: load of scene '" + name + "' ignored: not in the build list");
        return;
    }
    pending_load_ = index;
}

// Never returns null: an unknown name gives a load that is already marked failed and is not
// queued.
std::shared_ptr<AsyncLoad> Runtime::load_scene_async(const std::string& name) {
    auto load = std::make_shared<AsyncLoad>();
    load->name_ = name;
    load->index_ = scene_index(name);
    if (load->index_ < 0) {
        Log::error("CORE: asynchronous load of scene '" + name + "' failed: not in the build list");
        load->failed_ = true;
        return load;
    }
    async_loads_.push_back(load);
    return load;
}

void Runtime::run_frame(double real_dt) {
    Running running(*this);
    // Negative and NaN steps count as 0. With a step of 0.02 and a time scale of 0.5, dt becomes
    // 0.01 while unscaled_dt stays 0.02.
    clock_.unscaled_dt = real_dt > 0.0 ? real_dt : 0.0;
    clock_.dt = clock_.unscaled_dt * clock_.time_scale;
    clock_.time += clock_.dt;
    clock_.real_time += clock_.unscaled_dt;
    // Raised before any work, so waits and calls noted in the last frame now have a smaller frame
    // number and may count down.
    ++clock_.frame;

    for (System* s : systems_) s->before_frame(*this);
    if (scene_) {
        start_pass();
        for (System* s : systems_) s->fixed_update(*this, clock_.dt);
        frame_hooks();
        run_due_routines(false);
        run_due_calls();
        after_frame_hooks();
        run_due_routines(true);
        sweep_routines();
        scene_->mark_frame_run();
    }
    for (System* s : systems_) s->render(*this);
    // After render, so an object destroyed during this frame is still in the scene when the
    // systems draw it.
    apply_removals();
    advance_async_loads();
    // Comes after the asynchronous loads, which hold back while a plain load is pending.
    apply_pending_load();
}

void Runtime::start_pass() {
    // Start work may activate or enable more components: repeat until none is left.
    // Only the components not started yet are looked at, in scene order.
    while (scene_->take_start_check()) {
        auto list = scene_->unstarted_components();
        // The state is tested just before each call, since the start of one component may switch
        // off another further on.
        for (Component* c : *list)
            if (!c->started() && c->created() && c->active_and_enabled()) c->run_start();
        scene_->forget_started();
    }
}

namespace {

using Part = Scene::HookWalk::Part;

// Walks a part from item `from` in scene order, a run of one batched type
// in one call; stops after a call once `changed()` says so, and gives the
// place of the next item (the part's size once it is done).
template <class Call, class Changed>
std::size_t walk_part(const Part& part, std::size_t from, Call& call, Changed& changed) {
    const std::size_t n = part.items.size();
    // Finds the first run that ends after `from`. With runs at 2 (count 3) and 8 (count 2), from 3
    // gives the first and from 5 the second.
    auto run = std::lower_bound(part.runs.begin(), part.runs.end(), from,
                                [](const Scene::HookWalk::Run& r, std::size_t i) { return r.begin + r.count <= i; });
    for (std::size_t i = from; i < n;) {
        // A run is batched only when entered at its first item. Coming in at 3 of a run covering 2
        // to 4, items 3 and 4 are called one by one.
        if (run != part.runs.end() && run->begin == i) {
            run->hook(part.items.data() + i, run->count);
            i += run->count;
            ++run;
        } else {
            call(part.items[i++]);
            if (run != part.runs.end() && run->begin + run->count <= i) ++run;  // came in halfway through it
        }
        // A batched run counts as one call, so a change made within it is noticed only after the
        // whole run.
        if (changed()) return i;
    }
    return n;
}

// The components on active objects, unless something is switched on or off
// during the walk: then the rest of it goes over every component, from the
// one after the last called, as if all had been walked from the start (a
// batched run of the live part has no gap in the whole list).
template <class Call>
void walk_hooks(const Scene::HookWalk& walk, const SceneIndex& index, Call call) {
    // Compared after each call; any difference means the live list may no longer match which
    // components are active.
    const std::uint64_t stamp = index.activation_changes();
    auto changed = [&index, stamp] { return index.activation_changes() != stamp; };
    const std::size_t next = walk_part(walk.live, 0, call, changed);
    // An empty live part also ends here, so next is at least 1 below.
    if (next >= walk.live.items.size()) return;
    auto never = [] { return false; };
    // live_at gives a live item's place in the whole list. With live_at 0, 3, 4 and a change
    // during the second call, next is 2 and the walk goes on from place 3 + 1 = 4.
    walk_part(walk.all, walk.live_at[next - 1] + 1, call, never);
}

}  // namespace

void Runtime::frame_hooks() {
    auto walk = scene_->frame_walk();
    walk_hooks(*walk, scene_->index(), [](Component* c) {
        // Needed because the walk over the whole list also meets components that are switched off.
        if (c->runs_on_frame()) c->on_frame();
    });
}

void Runtime::after_frame_hooks() {
    auto walk = scene_->after_frame_walk();
    walk_hooks(*walk, scene_->index(), [](Component* c) {
        if (c->runs_after_frame()) c->on_after_frame();
    });
}

// Runs the first step before returning. Returns 0 if the routine is empty or its object inactive;
// the frame is then freed with the parameter.
RoutineId Runtime::start_routine(Component& owner, Routine routine) {
    if (!routine.valid()) return 0;
    if (!owner.object().active()) {
        Log::warning("CORE: routine of " + owner.type_name() + " on '" + owner.object().path() +
                     "' not started: the object is inactive");
        return 0;
    }
    auto state = std::make_unique<RoutineState>();
    state->id = next_routine_id_++;
    state->owner = owner.object().ref();
    state->component = &owner;
    state->handle = routine.release();
    RoutineState& ref = *state;
    routines_.push_back(std::move(state));
    const RoutineId id = ref.id;
    // The vector may grow while the first step runs; keep the state by pointer.
    resume(ref);
    // The routine may have ended in its first step already; stopping it by this id is then
    // harmless.
    return id;
}

// Runs one step, up to the next wait or the end, and notes what the routine waits for.
void Runtime::resume(RoutineState& state) {
    state.running = true;
    // Cleared first, so a step that suspends without a wait request is told apart from one that
    // repeats the last request.
    state.handle.promise().wait = WaitRequest{};
    state.handle.resume();
    state.running = false;
    // The final suspend keeps the finished frame alive, so it can be asked here and destroyed
    // later by sweep_routines.
    if (state.handle.done()) {
        state.dead = true;
        return;
    }
    const WaitRequest& w = state.handle.promise().wait;
    state.remaining = w.seconds;
    // Waits count from the frame after this one, so a routine gets no second step in the same
    // ordinary pass.
    state.wait_frame = clock_.frame;
    if (w.kind == WaitKind::none) state.handle.promise().wait.kind = WaitKind::next_frame;  // a bare suspend
}

void Runtime::add_routine_pass(const void* key, std::function<void()> pass) {
    for (auto& p : routine_passes_)
        if (p.first == key) {
            // Replacing in place keeps the pass's position in the running order.
            p.second = std::move(pass);
            return;
        }
    routine_passes_.emplace_back(key, std::move(pass));
}

void Runtime::remove_routine_pass(const void* key) {
    routine_passes_.erase(std::remove_if(routine_passes_.begin(), routine_passes_.end(),
                                         [key](const auto& p) { return p.first == key; }),
                          routine_passes_.end());
}

void Runtime::run_due_routines(bool end_of_frame) {
    in_end_of_frame_ = end_of_frame;
    if (!end_of_frame)
        // Index loop, copying each: a pass may add or remove passes.
        for (std::size_t i = 0; i < routine_passes_.size(); ++i) {
            const auto pass = routine_passes_[i].second;
            pass();
        }
    // Routines started during this pass lie past count. They have had their first step and wait
    // for a later pass.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* r = routines_[i].get();
        if (r->dead || r->running) continue;
        Object* owner = r->owner.get();
        // A routine ends with its object: once that is gone or inactive it is dropped for good,
        // not paused.
        if (!owner || !owner->active()) {
            r->dead = true;
            continue;
        }
        WaitRequest& w = r->handle.promise().wait;
        bool due = false;
        if (end_of_frame) {
            // A routine that asks for the end of the frame again from inside this pass has already
            // been visited, so it resumes in the next frame.
            due = w.kind == WaitKind::end_of_frame && r->wait_frame == clock_.frame;
            // A routine that asked for the end of a frame already past waits for the next one.
            if (w.kind == WaitKind::end_of_frame && r->wait_frame < clock_.frame) due = true;
        } else if (r->wait_frame < clock_.frame) {
            switch (w.kind) {
                case WaitKind::seconds:
                    // A 0.05 second wait begun in frame 10 with dt 0.02 leaves 0.03, 0.01, then
                    // -0.01, so it resumes in frame 13.
                    r->remaining -= clock_.dt;
                    due = r->remaining <= kTimeEpsilon;
                    break;
                case WaitKind::real_seconds:
                    r->remaining -= clock_.unscaled_dt;
                    due = r->remaining <= kTimeEpsilon;
                    break;
                case WaitKind::next_frame:
                case WaitKind::none: due = true; break;
                // An empty condition is due at once; calling an empty std::function would throw.
                case WaitKind::until: due = !w.condition || w.condition(); break;
                case WaitKind::end_of_frame: break;
            }
        }
        if (due) resume(*r);
    }
    in_end_of_frame_ = false;
}

void Runtime::sweep_routines() {
    // A coroutine must be suspended when its frame is destroyed, so running ones are kept for a
    // later sweep.
    auto dead = [](const std::unique_ptr<RoutineState>& r) { return r->dead && !r->running; };
    for (auto& r : routines_)
        if (dead(r) && r->handle) {
            r->handle.destroy();
            r->handle = {};
        }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), dead), routines_.end());
}

// Only marks, so a routine may stop itself: its current step runs on to the next wait and is not
// resumed after that.
void Runtime::stop_routine(RoutineId id) {
    for (auto& r : routines_)
        if (r->id == id) r->dead = true;
}

void Runtime::stop_routines_of(const Component& owner) {
    for (auto& r : routines_)
        if (r->component == &owner) r->dead = true;
}

std::size_t Runtime::routine_count() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->dead; }));
}

// Takes in the routines of the object and everything below it. Delayed calls are left alone and
// still run on inactive objects.
void Runtime::object_deactivated(Object* object) {
    for (auto& r : routines_) {
        Object* owner = r->owner.get();
        if (owner == object || (owner && owner->is_descendant_of(object))) r->dead = true;
    }
}

// The name and argument are checked now, so a mistake is logged where the call is made and not
// when it falls due.
void Runtime::invoke(Component& owner, const std::string& method, float seconds) {
    const MethodInfo* m = owner.type() ? owner.type()->method(method) : nullptr;
    if (!m) {
        Log::error("CORE: delayed call of unknown method " + owner.type_name() + "." + method + " on '" +
                   owner.object().path() + "'");
        return;
    }
    if (m->arg != ArgKind::none) {
        Log::error("CORE: delayed call of " + owner.type_name() + "." + method + " needs an argument");
        return;
    }
    // A call with 0 seconds scheduled in frame 7 is passed over in frame 7 and runs in frame 8.
    calls_.push_back(DelayedCall{owner.object().ref(), &owner, method, seconds, clock_.frame, false});
}

void Runtime::run_due_calls() {
    // Calls scheduled while these run wait at least until the next frame.
    const std::size_t count = calls_.size();
    // Indices, not pointers: the called methods may schedule more calls and make calls_
    // reallocate.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < count; ++i) {
        DelayedCall& call = calls_[i];
        if (call.cancelled || call.frame >= clock_.frame) continue;
        call.remaining -= clock_.dt;
        // What is left below zero tells how long ago the deadline was: -0.015 sorts before -0.005
        // and so runs first.
        if (call.remaining <= kTimeEpsilon) due.push_back(i);
    }
    // Earliest deadline first; ties keep the order they were scheduled in.
    std::stable_sort(due.begin(), due.end(),
                     [&](std::size_t a, std::size_t b) { return calls_[a].remaining < calls_[b].remaining; });
    for (std::size_t i : due) {
        // A call made earlier in this loop may have cancelled this one.
        if (calls_[i].cancelled) continue;
        // Marked before the method runs, so the method can schedule itself again and is_invoking
        // no longer counts this call.
        calls_[i].cancelled = true;
        Object* owner = calls_[i].owner.get();
        if (!owner) continue;
        Component* c = calls_[i].component;
        const MethodInfo* m = c->type()->method(calls_[i].method);
        m->call(*c, Value());
        if (!scene_) return;
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [](const DelayedCall& c) { return c.cancelled || !c.owner.get(); }),
                 calls_.end());
}

// An empty method name cancels all calls of the component. Entries are only marked, as
// run_due_calls may be going through them by index.
void Runtime::cancel_invoke(const Component& owner, const std::string& method) {
    for (auto& call : calls_)
        if (call.component == &owner && (method.empty() || call.method == method)) call.cancelled = true;
}

bool Runtime::is_invoking(const Component& owner, const std::string& method) const {
    for (const auto& call : calls_)
        if (!call.cancelled && call.component == &owner && (method.empty() || call.method == method)) return true;
    return false;
}

Object* Runtime::find_with_tag(const std::string& tag) const {
    return scene_ ? scene_->index().first_with_tag(tag) : nullptr;
}

std::vector<Object*> Runtime::find_all_with_tag(const std::string& tag) const {
    return scene_ ? scene_->index().all_with_tag(tag) : std::vector<Object*>();
}

Object* Runtime::find_object(const std::string& path) const { return scene_ ? scene_->find(path) : nullptr; }

Component* Runtime::find_component_by_type_name(const std::string& type_name, bool include_inactive) const {
    return scene_ ? scene_->index().first_by_type_name(type_name, include_inactive) : nullptr;
}

// Returns nullptr without a scene or when the template builds nothing.
Object* Runtime::spawn(const Template& tmpl, const Vec3& position, const Quat& rotation, Object* parent) {
    if (!scene_) return nullptr;
    std::string error;
    // Hooks are held while the objects are built, so that the root has its pose before bring_live.
    scene_->pause_hooks();
    Object* root = tmpl.build ? tmpl.build(*scene_, parent, error) : nullptr;
    scene_->resume_hooks();
    if (!root) {
        Log::error("CORE: cannot spawn '" + tmpl.name + "': " + (error.empty() ? "it builds nothing" : error));
        return nullptr;
    }
    // World pose, set after building under the parent, so it replaces whatever pose the template
    // gave the root.
    root->set_position(position);
    root->set_rotation(rotation);
    scene_->bring_live(root);
    return root;
}

// Nothing is removed at once. Requests hold handles, so asking twice, or for an object that goes
// away sooner, does no harm. A delay of zero or less means the next round of removals.
void Runtime::destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0.0f)
        timed_removals_.push_back({object->ref(), delay});
    else
        removals_.push_back(object->ref());
}

// Must run while the subtree is still whole, because owners are matched through their handles and
// their parents.
void Runtime::forget_component_work(Object* root) {
    for (auto& r : routines_) {
        Object* owner = r->owner.get();
        if (owner == root || (owner && owner->is_descendant_of(root))) r->dead = true;
    }
    for (auto& call : calls_) {
        Object* owner = call.owner.get();
        if (owner == root || (owner && owner->is_descendant_of(root))) call.cancelled = true;
    }
}

void Runtime::apply_removals() {
    for (auto& t : timed_removals_) {
        // Delays run in scaled time, so they stand still while the time scale is 0.
        t.remaining -= clock_.dt;
        if (t.remaining <= kTimeEpsilon && t.object) {
            removals_.push_back(t.object);
            // Clearing the handle lets the erase below drop this entry together with those whose
            // object is already gone.
            t.object = ObjectRef();
        }
    }
    timed_removals_.erase(
        std::remove_if(timed_removals_.begin(), timed_removals_.end(), [](const TimedRemoval& t) { return !t.object; }),
        timed_removals_.end());
    // Removal hooks may queue more removals; take them in rounds.
    while (!removals_.empty() && scene_) {
        // Swapped out first, because removal hooks may push to removals_ while the batch is being
        // walked.
        std::vector<ObjectRef> batch;
        batch.swap(removals_);
        for (ObjectRef ref : batch) {
            Object* o = ref.get();
            // Skips repeated requests and children whose parent went earlier in the batch.
            if (!o || o->pending_destroy()) continue;
            // Set before the hooks run, so a request for the same object made from one of them is
            // passed over in the next round.
            o->mark_pending_destroy();
            scene_->destroy_subtree_components(o);
            forget_component_work(o);
            Object* parent = o->parent();
            // Ownership ends with this loop pass, which frees the object and its children after
            // their hooks have run.
            std::unique_ptr<Object> owned = parent ? parent->detach_child(o) : scene_->detach_root(o);
        }
        sweep_routines();
    }
}

// A load takes two frames: one call builds the scene and sets progress to 0.9, and the next call
// swaps it in.
void Runtime::advance_async_loads() {
    for (auto it = async_loads_.begin(); it != async_loads_.end();) {
        AsyncLoad& load = **it;
        if (!load.staged_ && !load.failed_) {
            // Build the scene's objects now; they take over at the end of the next frame.
            std::string error;
            load.staged_ = build_scene(load.index_, error);
            if (!load.staged_) {
                Log::error("CORE: asynchronous load of '" + load.name_ + "' failed: " + error);
                load.failed_ = true;
            } else {
                load.progress_ = 0.9f;
            }
            ++it;
            continue;
        }
        if (load.failed_) {
            // Only the queue's share is dropped; the requester can still read the failure.
            it = async_loads_.erase(it);
            continue;
        }
        // A plain load requested in the same frame wins over the asynchronous one.
        if (pending_load_ >= 0) {
            // Left in the queue for now; apply_pending_load clears it before the plain load runs.
            ++it;
            continue;
        }
        // Holds the load alive once the queue lets go of it, as the caller may have dropped its
        // own pointer.
        auto keep = *it;
        it = async_loads_.erase(it);
        keep->progress_ = 1.0f;
        // Set before take_over, so the new scene's first hooks already see the load as done.
        keep->done_ = true;
        take_over(std::move(keep->staged_));
        // The other loads were requested by the old scene.
        async_loads_.clear();
        // Clearing the list made the iterator invalid. With several staged loads, the earliest
        // request wins.
        return;
    }
}

void Runtime::apply_pending_load() {
    if (pending_load_ < 0) return;
    const int index = pending_load_;
    // Reset before loading, so a load requested by the new scene's first hooks is kept for the
    // next frame.
    pending_load_ = -1;
    // Asynchronous loads are dropped even if the plain load then fails.
    async_loads_.clear();
    load_now(index);
}

// Adding a system twice has no effect, and systems are called in the order they were added.
void Runtime::add_system(System* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Runtime::remove_system(System* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Runtime::register_template(std::shared_ptr<const Template> tmpl) {
    for (auto& t : templates_)
        if (t->name == tmpl->name) {
            // A template of the same name is replaced in place; whoever got the old one from
            // find_template keeps it alive.
            t = std::move(tmpl);
            return;
        }
    templates_.push_back(std::move(tmpl));
}

std::shared_ptr<const Template> Runtime::find_template(const std::string& name) const {
    for (const auto& t : templates_)
        if (t->name == name) return t;
    return nullptr;
}

}  // namespace engine
