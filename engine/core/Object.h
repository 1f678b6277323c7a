#pragma once
// A scene object: name, tag, active flag, place in the hierarchy, transform
// and components. Objects are owned by their parent (roots by their scene).
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/DeferredPose.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Component;
class Object;
class Scene;
struct TypeInfo;

// ---- transform change notice ----
// Told when an object's world transform goes stale: it or a parent was set
// from code, or it changed parents. Told once until something reads the
// world transform again, so a listener reads it after each notice to hear
// of the next change. Called in the middle of a transform write: it may
// only take note, not read or change transforms.
class TransformListener {
public:
    virtual void transform_stale(Object& object) = 0;

protected:
    ~TransformListener() = default;
};

class Object {
public:
    Object(Scene* scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);
    bool compare_tag(const std::string& tag) const { return tag_ == tag; }

    // Active in the scene: its own flag and all of its parents'.
    bool active() const { return active_in_hierarchy_; }
    bool active_self() const { return active_self_; }
    // Activating runs the created hooks of newly active components at once;
    // deactivating stops the routines of every object it hides.
    void set_active(bool active);
    // Counts every change of any object's own active flag, so code that
    // switched some objects can tell that none of them was switched since
    // without looking at each.
    static std::uint64_t active_self_changes() { return active_self_changes_; }

    Object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    std::size_t child_count() const { return children_.size(); }
    Object* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // Keeps the world transform when keep_world is true.
    void set_parent(Object* parent, bool keep_world = true);
    // A descendant by relative path ("Panel/Button"), or nullptr.
    Object* find_child(const std::string& path) const;
    // Path from the scene root, "Canvas/Panel/Button".
    std::string path() const;
    Scene* scene() const { return scene_; }
    ObjectRef ref() const { return ObjectRef(this); }
    bool is_descendant_of(const Object* ancestor) const;

    // Local transform, relative to the parent.
    const Vec3& local_position() const {
        settle_deferred();
        return local_position_;
    }
    const Quat& local_rotation() const {
        settle_deferred();
        if (pending_turns_ != 0) apply_turns();
        return local_rotation_;
    }
    const Vec3& local_scale() const {
        settle_deferred();
        return local_scale_;
    }
    void set_local_position(const Vec3& p);
    void set_local_rotation(const Quat& q);
    void set_local_scale(const Vec3& s);
    // The same as set_local_rotation(local_rotation() * step), with the
    // arithmetic left until something reads the rotation: an object turned
    // every frame that nobody looks at (a wheel, headless) costs a count.
    // Reads give exactly what turning at once would have given.
    void turn_local(const Quat& step);
    Vec3 local_euler() const { return euler_from_rotation(local_rotation()); }
    void set_local_euler(const Vec3& degrees) { set_local_rotation(rotation_from_euler(degrees)); }

    // World transform.
    Vec3 position() const {
        update_world();
        return world_position_;
    }
    Quat rotation() const {
        update_world();
        return world_rotation_;
    }
    Vec3 lossy_scale() const {
        update_world();
        return world_scale_;
    }
    void set_position(const Vec3& p);
    void set_rotation(const Quat& q);
    Vec3 euler() const { return euler_from_rotation(rotation()); }
    void set_euler(const Vec3& degrees) { set_rotation(rotation_from_euler(degrees)); }
    float yaw() const;
    void set_yaw(float degrees);
    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    Mat4 world_matrix() const;
    Vec3 transform_point(const Vec3& local) const;
    Vec3 inverse_transform_point(const Vec3& world) const;
    void translate(const Vec3& world_delta) { set_position(position() + world_delta); }
    // Bumped whenever the transform is set from code (physics uses it to teleport).
    std::uint32_t transform_version() const {
        settle_deferred();
        return transform_version_;
    }
    // The sum of the transform versions of the object and all its parents:
    // it changes whenever the world transform is set from code. Kept with
    // the world transform, so an object that did not move answers at once.
    std::uint64_t world_version() const {
        update_world();
        return world_version_;
    }

    // Components, in the order they were added.
    template <class T, class... Args>
    T* add(Args&&... args);
    Component* add_component(std::unique_ptr<Component> component, const TypeInfo* type);
    Component* add_component_with_hooks(std::unique_ptr<Component> component, const TypeInfo* type, std::uint8_t hooks);
    // The description of a component type in this object's runtime, if registered.
    const TypeInfo* registered_type(const std::type_index& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* get() const;
    template <class T>
    T* get_in_children(bool include_inactive = false) const;
    template <class T>
    void get_all_in_children(std::vector<T*>& out, bool include_inactive = false) const;
    Component* get_by_type_name(const std::string& type_name) const;

    // Slot bookkeeping for handles.
    std::uint32_t slot_index() const { return slot_index_; }
    std::uint32_t slot_generation() const { return slot_generation_; }

    // Engine-internal: hierarchy state changes (scene and runtime only).
    void refresh_active(bool parent_active);
    void set_scene_recursive(Scene* scene);
    std::unique_ptr<Object> detach_child(Object* child);
    void attach_child(std::unique_ptr<Object> child);
    bool pending_destroy() const { return pending_destroy_; }
    void mark_pending_destroy() { pending_destroy_ = true; }
    // Place among its siblings (or the scene's roots), for scene order.
    std::uint32_t sibling_index() const { return sibling_index_; }
    void set_sibling_index(std::uint32_t index) { sibling_index_ = index; }
    // In its scene's index: it and its parents are part of the scene.
    bool indexed() const { return indexed_; }
    void set_indexed(bool indexed) { indexed_ = indexed; }

    // ---- transform change notice ----
    // One listener an object (the physics world's); nullptr for none.
    // A listener hears of moves as they are made, so late writes end.
    void set_transform_listener(TransformListener* listener) {
        if (listener && deferred_) deferred_->stop_deferring();
        transform_listener_ = listener;
    }
    TransformListener* transform_listener() const { return transform_listener_; }

    // ---- Deferred poses ----
    // The component that writes this object's transform late (see
    // DeferredPose), or nullptr; set and cleared by that component only.
    DeferredPose* deferred_pose() const { return deferred_; }
    void set_deferred_pose(DeferredPose* source) { deferred_ = source; }

private:
    // Every read and write of the transform lets a deferring writer write first.
    void settle_deferred() const {
        if (deferred_ && deferred_->pending()) deferred_->write_now();
    }
    void touch_transform() { ++transform_version_; }
    // The world transform is kept until the object or one of its parents
    // moves. A stale object's children are all stale too, so marking stops
    // at the first one that already is.
    // An object moved every frame whose children nobody reads (a car's
    // wheels, a walker's limbs, headless) does not visit them each time:
    // it knows they are all stale still.
    void mark_world_stale() {
        if (world_stale_) return;
        world_stale_ = true;
        matrix_stale_ = true;
        inverse_stale_ = true;
        if (transform_listener_) transform_listener_->transform_stale(*this);
        if (children_stale_) return;
        for (auto& c : children_) c->mark_world_stale();
        children_stale_ = true;
    }
    // Inline: reading a pose that is kept (most reads) is a check or two.
    void update_world() const {
        settle_deferred();
        if (world_stale_) work_out_world();
    }
    void work_out_world() const;
    // The world matrix is made only when asked for (by a child's position,
    // say): a moved object read for its pose alone never needs it.
    void update_matrix() const;
    void apply_turns() const;

    // What moving an object and reading its pose touch comes first, so a
    // move is a line or two of memory rather than five.
    Scene* scene_;
    Object* parent_ = nullptr;
    // ---- Deferred poses ----
    DeferredPose* deferred_ = nullptr;
    // ---- transform change notice ----
    TransformListener* transform_listener_ = nullptr;
    Vec3 local_position_{0.0f};
    std::uint32_t transform_version_ = 0;
    mutable Quat local_rotation_ = identity_rotation();
    Vec3 local_scale_{1.0f};
    // Turns by pending_step_ not yet multiplied into local_rotation_.
    mutable std::uint32_t pending_turns_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    mutable bool world_stale_ = true;
    // Every child's world transform is stale (cleared when one is worked out).
    mutable bool children_stale_ = false;
    mutable bool matrix_stale_ = true;
    mutable bool inverse_stale_ = true;
    bool pending_destroy_ = false;
    bool indexed_ = false;
    mutable Vec3 world_position_{0.0f};
    mutable Quat world_rotation_ = identity_rotation();
    mutable std::uint64_t world_version_ = 0;
    mutable Vec3 world_scale_{1.0f};
    std::uint32_t sibling_index_ = 0;
    Quat pending_step_ = identity_rotation();
    std::uint32_t slot_index_ = 0;
    std::uint32_t slot_generation_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable Mat4 world_matrix_{1.0f};
    mutable Mat4 world_inverse_{1.0f};
    // Objects live on the main thread only (as the handle table).
    inline static std::uint64_t active_self_changes_ = 0;
};

}  // namespace engine

// Template members that need Component are in Object.inl, included by Component.h.
