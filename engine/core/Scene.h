#pragma once
// A scene owns its root objects. Scene order is depth-first, in the order
// objects were added (file order for loaded scenes).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneIndex.h"

namespace engine {

class Runtime;
class Component;
// Runs one type's hook for consecutive components of a walk (Component.h).
using BatchHook = void (*)(Component* const* first, std::size_t count);

class Scene {
public:
    Scene(Runtime* runtime, std::string name, int build_index);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int build_index() const { return build_index_; }
    Runtime& runtime() const { return *runtime_; }

    // A new object, last child of parent (or last root), active.
    Object* create_object(std::string name, Object* parent = nullptr);
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    // An object by path from the scene root: "Canvas/Panel/Button".
    Object* find(const std::string& path) const;
    // Objects by tag and components by type, in scene order.
    const SceneIndex& index() const { return index_; }
    SceneIndex& index() { return index_; }

    // Live once its created hooks have run; objects added to a live scene
    // run theirs at once.
    bool live() const { return live_ && hook_pause_ == 0; }
    // While paused, objects added to a live scene run no hook until
    // bring_live (a template being copied is built whole first).
    void pause_hooks() { ++hook_pause_; }
    void resume_hooks() { --hook_pause_; }
    void go_live();
    // Runs the created hooks of a subtree that has just joined a live scene.
    void bring_live(Object* root);
    // Disables and destroys every component (scene end).
    void teardown();
    // True once a frame has run the scene's start work and hooks: until then
    // its objects are not what its components make of them, and nothing of
    // it is drawn.
    bool ran_first_frame() const { return ran_first_frame_; }
    void mark_frame_run() { ran_first_frame_ = true; }

    // Scene order, rebuilt lazily after a structural change. The lists are
    // shared so that a walk in progress keeps its own copy.
    using ComponentList = std::shared_ptr<const std::vector<Component*>>;
    ComponentList all_components();
    // The components not started yet, in scene order: what a start pass looks at.
    ComponentList unstarted_components();
    // Drops the ones that have started since from that list.
    void forget_started();
    ComponentList frame_components();
    ComponentList after_frame_components();
    // A frame walk: the components with the hook in scene order, and the
    // runs of them that a batch hook takes (by position, in order); and the
    // same for those of them on objects that were active when the walk was
    // made, which is what a frame walks until something is switched on or
    // off during it.
    struct HookWalk {
        struct Run {
            std::size_t begin = 0;
            std::size_t count = 0;
            BatchHook hook = nullptr;
        };
        struct Part {
            std::vector<Component*> items;
            std::vector<Run> runs;
        };
        Part all;
        Part live;
        std::vector<std::size_t> live_at;  // each live item's place in all.items
        std::uint64_t stamp = 0;           // the index's activation count it was made at
        // Each item's type and batch hook, asked once when the list is rebuilt.
        std::vector<const std::type_info*> types;
        std::vector<BatchHook> hooks;
    };
    using WalkList = std::shared_ptr<const HookWalk>;
    WalkList frame_walk();
    WalkList after_frame_walk();
    void visit_objects(const std::function<bool(Object*)>& visit) const;  // stops when visit returns false
    void mark_structure_dirty() { structure_dirty_ = true; }
    void request_start_check() { start_check_ = true; }
    bool take_start_check() {
        bool pending = start_check_;
        start_check_ = false;
        return pending;
    }

    // Engine-internal hierarchy moves.
    std::unique_ptr<Object> detach_root(Object* root);
    void attach_root(std::unique_ptr<Object> root);
    void destroy_subtree_components(Object* root);
    // A subtree joins or leaves the index as it joins or leaves the scene.
    void index_subtree(Object* root);
    void unindex_subtree(Object* root);

private:
    void rebuild_order();
    WalkList refreshed(const WalkList& walk) const;
    static void number_siblings(const std::vector<std::unique_ptr<Object>>& list, std::size_t from);

    Runtime* runtime_;
    std::string name_;
    int build_index_;
    bool live_ = false;
    int hook_pause_ = 0;
    bool torn_down_ = false;
    bool structure_dirty_ = true;
    bool start_check_ = true;
    bool ran_first_frame_ = false;
    SceneIndex index_;
    std::vector<std::unique_ptr<Object>> roots_;
    ComponentList all_;
    ComponentList unstarted_;
    ComponentList frame_;
    ComponentList after_frame_;
    WalkList frame_walk_;
    WalkList after_frame_walk_;
};

}  // namespace engine
