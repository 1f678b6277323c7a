/*
 * Keeps a tree of objects and derives from it the ordered component lists that a frame walks.
 * Attaching or detaching a root marks the structure dirty, and the next list getter rebuilds all
 * the lists in one traversal. Switching objects on or off is tracked separately, by the index's
 * activation count, and only makes the walk getters filter their live part again. Created hooks
 * run parent first, when the scene goes live or a subtree is brought live, while teardown runs the
 * destroy hooks children first.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine {

Scene::Scene(Runtime* runtime, std::string name, int build_index)
    : runtime_(runtime), name_(std::move(name)), build_index_(build_index) {}

Scene::~Scene() {
    // The hooks run while the index and the whole tree still exist, so on_disable and on_destroy
    // can still look up other objects.
    teardown();
    // Nothing may be found while the objects go.
    index_.clear();
    roots_.clear();
}

Object* Scene::create_object(std::string name, Object* parent) {
    auto object = std::make_unique<Object>(this, std::move(name));
    Object* raw = object.get();
    if (parent) {
        parent->attach_child(std::move(object));
        // Done after attaching. The parent's active state is handed down, while a root has nothing
        // above it and gets true.
        raw->refresh_active(parent->active());
    } else {
        attach_root(std::move(object));
        raw->refresh_active(true);
    }
    return raw;
}

// "Canvas/Panel/Button" splits into the root name "Canvas" and the rest "Panel/Button", which
// find_child resolves. When several roots share the name, one that lacks the rest is passed over
// and the next is tried; a path without a slash takes the first match.
Object* Scene::find(const std::string& path) const {
    const std::size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const auto& root : roots_)
        if (root->name() == head) {
            if (slash == std::string::npos) return root.get();
            if (Object* found = root->find_child(path.substr(slash + 1))) return found;
        }
    return nullptr;
}

namespace {
void created_pass(Object* object) {
    // An inactive object ends the descent, so nothing below it gets its created hook in this pass.
    if (!object->active()) return;
    // Index loops: a created hook may add components or children.
    for (std::size_t i = 0; i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        c->run_created();
        if (c->enabled()) c->notify_enabled_state(false, true);
    }
    for (std::size_t i = 0; i < object->child_count(); ++i) created_pass(object->child(i));
}
}  // namespace

void Scene::go_live() {
    if (live_) return;
    // Set before the hooks run, so a subtree that a hook adds can already go through bring_live.
    live_ = true;
    for (std::size_t i = 0; i < roots_.size(); ++i) created_pass(roots_[i].get());
    request_start_check();
}

void Scene::bring_live(Object* root) {
    // Does nothing while hooks are paused, so resume_hooks has to come before this call.
    if (!live()) return;
    created_pass(root);
    request_start_check();
}

void Scene::destroy_subtree_components(Object* root) {
    for (std::size_t i = 0; i < root->child_count(); ++i) destroy_subtree_components(root->child(i));
    for (const auto& c : root->components()) {
        // A component whose created hook never ran gets no destroy hook either, which keeps the
        // two paired.
        if (!c->created()) continue;
        if (c->active_and_enabled()) c->on_disable();
        c->on_destroy();
    }
}

void Scene::teardown() {
    if (torn_down_) return;
    // Set before the hooks, so a nested call, or the destructor after an explicit teardown, does
    // not run them twice.
    torn_down_ = true;
    if (!live_) return;
    for (const auto& root : roots_) destroy_subtree_components(root.get());
}

void Scene::visit_objects(const std::function<bool(Object*)>& visit) const {
    // Explicit stack: deep hierarchies must not exhaust the call stack.
    std::vector<Object*> stack;
    // Pushed in reverse so that the first root is popped first. With roots A and B and a child C
    // of A, the visits go A, C, B.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (!visit(o)) return;
        const auto& kids = o->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
    }
}

namespace {

// Runs of consecutive items of one type whose type takes a batch hook.
void find_runs(Scene::HookWalk::Part& part, const std::vector<const std::type_info*>& types,
               const std::vector<BatchHook>& hooks, const std::vector<std::size_t>* at) {
    part.runs.clear();
    const std::size_t n = part.items.size();
    // types and hooks are indexed by place in the whole list, so a live item's position is
    // translated through at. If four items share a type and the second is inactive, at is 0, 2, 3
    // and the runs are one item at 0 and two items at 1.
    auto place = [at](std::size_t i) { return at ? (*at)[i] : i; };
    for (std::size_t i = 0; i < n;) {
        const std::size_t k = place(i);
        std::size_t end = i + 1;
        if (hooks[k]) {
            // A run of the live part has no gap in the whole list either: a
            // hook that switches something on is followed by the whole list.
            while (end < n && place(end) == place(end - 1) + 1 && *types[place(end)] == *types[k]) ++end;
            part.runs.push_back({i, end - i, hooks[k]});
        }
        i = end;
    }
}

// The live part: the items on active objects now.
void find_live(Scene::HookWalk& walk, std::uint64_t stamp) {
    walk.live.items.clear();
    walk.live_at.clear();
    for (std::size_t i = 0; i < walk.all.items.size(); ++i)
        if (walk.all.items[i]->object().active()) {
            walk.live.items.push_back(walk.all.items[i]);
            walk.live_at.push_back(i);
        }
    find_runs(walk.live, walk.types, walk.hooks, &walk.live_at);
    // The walk getters compare this with the index's current count to tell whether the live part
    // is out of date.
    walk.stamp = stamp;
}

std::shared_ptr<Scene::HookWalk> walk_of(const std::vector<Component*>& items, bool frame, std::uint64_t stamp) {
    auto walk = std::make_shared<Scene::HookWalk>();
    walk->all.items = items;
    for (Component* c : items) {
        // type_info objects last until the program ends, so keeping their addresses is sound.
        walk->types.push_back(&typeid(*c));
        walk->hooks.push_back(frame ? c->frame_batch() : c->after_frame_batch());
    }
    find_runs(walk->all, walk->types, walk->hooks, nullptr);
    find_live(*walk, stamp);
    return walk;
}

}  // namespace

Scene::WalkList Scene::refreshed(const WalkList& walk) const {
    // A walk in progress keeps the list it has: the new one is a copy.
    auto fresh = std::make_shared<HookWalk>(*walk);
    // Activation changes neither the items nor their types and hooks, so those are copied as they
    // are and only the live part is worked out again.
    find_live(*fresh, index_.activation_changes());
    return fresh;
}

void Scene::rebuild_order() {
    auto all = std::make_shared<std::vector<Component*>>();
    auto frame = std::make_shared<std::vector<Component*>>();
    auto after = std::make_shared<std::vector<Component*>>();
    auto unstarted = std::make_shared<std::vector<Component*>>();
    visit_objects([&](Object* o) {
        for (const auto& c : o->components()) {
            all->push_back(c.get());
            if (!c->started()) unstarted->push_back(c.get());
            if (c->hooks() & kHookFrame) frame->push_back(c.get());
            if (c->hooks() & kHookAfterFrame) after->push_back(c.get());
        }
        return true;
    });
    all_ = std::move(all);
    unstarted_ = std::move(unstarted);
    // Built from the lists before they are moved into the members below, which leaves the local
    // pointers empty.
    frame_walk_ = walk_of(*frame, true, index_.activation_changes());
    after_frame_walk_ = walk_of(*after, false, index_.activation_changes());
    frame_ = std::move(frame);
    after_frame_ = std::move(after);
    structure_dirty_ = false;
}

Scene::ComponentList Scene::all_components() {
    if (structure_dirty_ || !all_) rebuild_order();
    return all_;
}
Scene::ComponentList Scene::unstarted_components() {
    if (structure_dirty_ || !unstarted_) rebuild_order();
    return unstarted_;
}

void Scene::forget_started() {
    if (structure_dirty_ || !unstarted_) return;  // rebuilt when next asked for
    const auto& list = *unstarted_;
    // When nothing on the list has started, the present list is kept and no new one is allocated.
    if (std::none_of(list.begin(), list.end(), [](const Component* c) { return c->started(); })) return;
    auto left = std::make_shared<std::vector<Component*>>();
    for (Component* c : list)
        if (!c->started()) left->push_back(c);
    unstarted_ = std::move(left);
}

Scene::ComponentList Scene::frame_components() {
    if (structure_dirty_ || !frame_) rebuild_order();
    return frame_;
}
Scene::ComponentList Scene::after_frame_components() {
    if (structure_dirty_ || !after_frame_) rebuild_order();
    return after_frame_;
}

Scene::WalkList Scene::frame_walk() {
    if (structure_dirty_ || !frame_walk_) rebuild_order();
    // A walk that was just rebuilt carries the current count, so it is not filtered a second time.
    if (frame_walk_->stamp != index_.activation_changes()) frame_walk_ = refreshed(frame_walk_);
    return frame_walk_;
}
Scene::WalkList Scene::after_frame_walk() {
    if (structure_dirty_ || !after_frame_walk_) rebuild_order();
    if (after_frame_walk_->stamp != index_.activation_changes()) after_frame_walk_ = refreshed(after_frame_walk_);
    return after_frame_walk_;
}

std::unique_ptr<Object> Scene::detach_root(Object* root) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == root) {
            // Out of the index while its place in the scene still orders it.
            unindex_subtree(root);
            std::unique_ptr<Object> owned = std::move(*it);
            // Taken before the erase, which invalidates the iterator. Removing root 1 of four
            // renumbers the old 2 and 3 as 1 and 2.
            const auto at = static_cast<std::size_t>(it - roots_.begin());
            roots_.erase(it);
            number_siblings(roots_, at);
            mark_structure_dirty();
            return owned;
        }
    return nullptr;
}

void Scene::attach_root(std::unique_ptr<Object> root) {
    if (root->scene() != this) root->set_scene_recursive(this);
    Object* raw = root.get();
    // The size before the push is the new root's place. It is set ahead of index_subtree because
    // the index orders objects by their place in the scene.
    raw->set_sibling_index(static_cast<std::uint32_t>(roots_.size()));
    roots_.push_back(std::move(root));
    index_subtree(raw);
    mark_structure_dirty();
}

void Scene::number_siblings(const std::vector<std::unique_ptr<Object>>& list, std::size_t from) {
    for (std::size_t i = from; i < list.size(); ++i) list[i]->set_sibling_index(static_cast<std::uint32_t>(i));
}

void Scene::index_subtree(Object* root) {
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->set_indexed(true);
        index_.add_object(o);
        const auto& kids = o->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
    }
}

void Scene::unindex_subtree(Object* root) {
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // The children of an unindexed object are skipped with it, which relies on a subtree being
        // indexed and unindexed as a whole.
        if (!o->indexed()) continue;
        index_.remove_object(o);
        o->set_indexed(false);
        for (const auto& kid : o->children()) stack.push_back(kid.get());
    }
}

}  // namespace engine
