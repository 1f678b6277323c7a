/*
 * Keeps the object tree: ownership of children and components, activation, and transforms. Setters
 * store local values and mark the world values stale; position, matrix and inverse are worked out
 * on a later read, each object bringing its parent up to date first. Changes of parent go through
 * detach_child and attach_child, which keep sibling numbers, the scene's index and its structure
 * flag in step. Activation runs down the tree through refresh_active, which calls component hooks
 * only while the scene is live.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeInfo.h"

namespace engine {

Object::Object(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {
    slot_index_ = ObjectRef::acquire(this, slot_generation_);
}

Object::~Object() {
    // Handles read as missing from here on, before children and components go.
    ObjectRef::release(slot_index_);
    children_.clear();
    components_.clear();
}

void Object::set_tag(std::string tag) {
    if (tag == tag_) return;
    // The index is told the old tag as well, since the object itself no longer holds it by then.
    const std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (indexed_) scene_->index().tag_changed(this, old);
}

// Changes the object's own switch; whether it is really active also depends on its ancestors.
// Under an inactive parent the switch and its change count move, but refresh_active finds nothing
// to do.
void Object::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    ++active_self_changes_;
    refresh_active(parent_ ? parent_->active() : true);
}

void Object::refresh_active(bool parent_active) {
    const bool now = parent_active && active_self_;
    // An unchanged result ends the descent here, because the children depend on this object only
    // through that result.
    if (now == active_in_hierarchy_) return;
    active_in_hierarchy_ = now;
    // Found (or not) from here on, before any hook below runs.
    if (indexed_) scene_->index().activation_changed(this);
    const bool live = scene_ && scene_->live();
    if (live) {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            // A disabled component is still created with its object but gets no enable notice.
            // Creation comes first, as on_enable must follow on_created.
            if (now) c->run_created();
            if (c->enabled()) c->notify_enabled_state(!now, now);
        }
        if (now)
            scene_->request_start_check();
        else
            scene_->runtime().object_deactivated(this);
    }
    // Index loop: a hook above may add children.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refresh_active(now);
}

// Does nothing when the new parent is the present one, the object itself or one of its
// descendants, which would close a loop in the tree. A null parent makes the object a root.
// Without keep_world the local values stay and the object moves with its new parent.
void Object::set_parent(Object* parent, bool keep_world) {
    if (parent == parent_ || parent == this || (parent && parent->is_descendant_of(this))) return;
    // Read before detaching, while the old parent still takes part in the world values.
    const Vec3 world_pos = position();
    const Quat world_rot = rotation();
    const Vec3 world_scale = lossy_scale();
    std::unique_ptr<Object> self = parent_ ? parent_->detach_child(this) : scene_->detach_root(this);
    if (!self) return;
    if (parent)
        parent->attach_child(std::move(self));
    else
        scene_->attach_root(std::move(self));
    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
        // Scale is divided axis by axis: world scale 6 under a parent of scale 2 becomes local 3.
        // An axis where the parent's scale is 0 gets 0 rather than a division by zero.
        const Vec3 ps = parent ? parent->lossy_scale() : Vec3(1.0f);
        set_local_scale({ps.x != 0 ? world_scale.x / ps.x : 0, ps.y != 0 ? world_scale.y / ps.y : 0,
                         ps.z != 0 ? world_scale.z / ps.z : 0});
    }
    // Last, so that hooks run by a change of activation see the object in its new place with its
    // final transform.
    refresh_active(parent ? parent->active() : true);
}

// Passes ownership to the caller, or returns null if the object is not a direct child. Later
// siblings move down a number: taking the second of three gives the third index 1.
std::unique_ptr<Object> Object::detach_child(Object* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            // Out of the index while its place in the scene still orders it.
            if (child->indexed_) scene_->unindex_subtree(child);
            std::unique_ptr<Object> owned = std::move(*it);
            it = children_.erase(it);
            for (; it != children_.end(); ++it)
                (*it)->sibling_index_ = static_cast<std::uint32_t>(it - children_.begin());
            owned->parent_ = nullptr;
            owned->mark_world_stale();
            if (scene_) scene_->mark_structure_dirty();
            return owned;
        }
    return nullptr;
}

void Object::attach_child(std::unique_ptr<Object> child) {
    // Deferred writes cover whole subtrees: an object joining one that is
    // not covered the same way ends the deferring.
    if (deferred_ && child->deferred_ != deferred_) deferred_->stop_deferring();
    // The parent and scene are set before index_subtree runs, so the index meets the child in its
    // new place. The new child becomes the last sibling.
    child->parent_ = this;
    child->mark_world_stale();
    if (child->scene_ != scene_) child->set_scene_recursive(scene_);
    child->sibling_index_ = static_cast<std::uint32_t>(children_.size());
    Object* raw = child.get();
    children_.push_back(std::move(child));
    if (indexed_) scene_->index_subtree(raw);
    if (scene_) scene_->mark_structure_dirty();
}

void Object::set_scene_recursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->set_scene_recursive(scene);
}

// Follows names separated by slashes, one level of children at a time: "arm/hand" looks for "arm"
// here, then for "hand" under it. The first match in child order is taken without trying later
// siblings of the same name, and a missing part gives null.
Object* Object::find_child(const std::string& path) const {
    const Object* at = this;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Object* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Object*>(at == this ? nullptr : at);
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

// An object does not count as its own descendant, which is why set_parent tests for itself
// separately.
bool Object::is_descendant_of(const Object* ancestor) const {
    for (const Object* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void Object::set_local_position(const Vec3& p) {
    // Late writes land first; otherwise an older noted pose could later replace the value set
    // here.
    settle_deferred();
    local_position_ = p;
    touch_transform();
    mark_world_stale();
}
void Object::set_local_rotation(const Quat& q) {
    settle_deferred();
    // Overwritten: turns not yet applied no longer matter.
    pending_turns_ = 0;
    local_rotation_ = glm::normalize(q);
    touch_transform();
    mark_world_stale();
}
void Object::set_local_scale(const Vec3& s) {
    settle_deferred();
    local_scale_ = s;
    touch_transform();
    mark_world_stale();
}

// Counts equal steps instead of multiplying at once. After three turns by one step the count is 3;
// a turn by a different step applies those three first, since the order of rotations matters, and
// starts again at 1.
void Object::turn_local(const Quat& step) {
    settle_deferred();
    if (pending_turns_ != 0 && !(step == pending_step_)) apply_turns();
    pending_step_ = step;
    ++pending_turns_;
    touch_transform();
    mark_world_stale();
}

void Object::apply_turns() const {
    // One at a time, normalising each, as set_local_rotation would have.
    for (; pending_turns_ != 0; --pending_turns_) local_rotation_ = glm::normalize(local_rotation_ * pending_step_);
}

// Brings the chain of parents up to date through update_matrix, then derives this object's world
// values from it. World scale is a plain product per axis and takes no account of rotation between
// the levels.
void Object::work_out_world() const {
    if (pending_turns_ != 0) apply_turns();
    if (parent_) {
        parent_->update_matrix();
        world_position_ = Vec3(parent_->world_matrix_ * glm::vec4(local_position_, 1.0f));
        world_rotation_ = parent_->world_rotation_ * local_rotation_;
        world_scale_ = parent_->world_scale_ * local_scale_;
        // The sum of the transform versions from the root down: 4 on the root and 2 here give 6.
        world_version_ = parent_->world_version_ + transform_version_;
    } else {
        world_position_ = local_position_;
        world_rotation_ = local_rotation_;
        world_scale_ = local_scale_;
        world_version_ = transform_version_;
    }
    world_stale_ = false;
    if (parent_) parent_->children_stale_ = false;
    // Both matrices are only marked here, so reading a position does not pay for building this
    // object's own matrix.
    matrix_stale_ = true;
    inverse_stale_ = true;
}

void Object::update_matrix() const {
    // Must come before the flag is tested: working out the world values applies waiting turns and
    // marks the matrix stale.
    update_world();
    if (!matrix_stale_) return;
    // Translation, rotation and scale, written out: the same numbers as
    // multiplying the three matrices, without the multiplications.
    const glm::mat3 r = glm::mat3_cast(local_rotation_);
    Mat4 local(1.0f);
    local[0] = glm::vec4(r[0] * local_scale_.x, 0.0f);
    local[1] = glm::vec4(r[1] * local_scale_.y, 0.0f);
    local[2] = glm::vec4(r[2] * local_scale_.z, 0.0f);
    local[3] = glm::vec4(local_position_, 1.0f);
    if (parent_) {
        parent_->update_matrix();  // made already for this position; a flag to look at
        world_matrix_ = parent_->world_matrix_ * local;
    } else {
        world_matrix_ = local;
    }
    matrix_stale_ = false;
}

Mat4 Object::world_matrix() const {
    update_matrix();
    return world_matrix_;
}


void Object::set_position(const Vec3& p) {
    const Object* up = parent_;
    if (!up) return set_local_position(p);
    // Most moves are of objects under one that stands still (a car in its
    // region): its kept inverse is read without the calls that check it.
    if (!up->deferred_ && !up->world_stale_ && !up->matrix_stale_ && !up->inverse_stale_)
        return set_local_position(Vec3(up->world_inverse_ * glm::vec4(p, 1.0f)));
    // Turns a world point into the parent's space: under an unrotated, unscaled parent at x 10,
    // world x 12 is stored as local x 2.
    set_local_position(up->inverse_transform_point(p));
}

// World rotation is parent times local, so the parent's inverse must stand on the left.
void Object::set_rotation(const Quat& q) { set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

float Object::yaw() const { return yaw_of_direction(forward()); }

// Goes through Euler angles to replace the yaw while keeping the pitch and roll read back from the
// present rotation.
void Object::set_yaw(float degrees) {
    const Vec3 e = euler();
    set_euler({e.x, degrees, e.z});
}

Vec3 Object::forward() const { return rotation() * kForward; }
Vec3 Object::right() const { return rotation() * kRight; }
Vec3 Object::up() const { return rotation() * kUp; }

Vec3 Object::transform_point(const Vec3& local) const {
    update_matrix();
    return Vec3(world_matrix_ * glm::vec4(local, 1.0f));
}

Vec3 Object::inverse_transform_point(const Vec3& world) const {
    // May mark the inverse stale, so it has to run before that flag is read. The inverse is then
    // kept for later calls until the world values are worked out again.
    update_matrix();
    if (inverse_stale_) {
        world_inverse_ = glm::inverse(world_matrix_);
        inverse_stale_ = false;
    }
    return Vec3(world_inverse_ * glm::vec4(world, 1.0f));
}

const TypeInfo* Object::registered_type(const std::type_index& type) const {
    const TypeLookup* types = scene_ ? scene_->runtime().services().types() : nullptr;
    return types ? types->find(type) : nullptr;
}

// A component without a type gets an empty hook mask.
Component* Object::add_component(std::unique_ptr<Component> component, const TypeInfo* type) {
    return add_component_with_hooks(std::move(component), type, type ? type->hooks : 0);
}

Component* Object::add_component_with_hooks(std::unique_ptr<Component> component, const TypeInfo* type,
                                            std::uint8_t hooks) {
    Component* raw = component.get();
    // Attached before any hook runs, because hooks reach their object through it. On an active
    // object in a live scene, creation and enabling happen inside this call, while on_start waits
    // for a start pass.
    raw->attach(this, type, hooks);
    components_.push_back(std::move(component));
    if (indexed_) scene_->index().add_component(raw);
    if (scene_) {
        scene_->mark_structure_dirty();
        if (scene_->live() && active()) {
            raw->run_created();
            if (raw->enabled()) raw->notify_enabled_state(false, true);
            scene_->request_start_check();
        }
    }
    return raw;
}

// Returns the first match in the order of adding; components without a type are passed over.
Component* Object::get_by_type_name(const std::string& type_name) const {
    for (const auto& c : components_)
        if (c->type() && c->type()->name == type_name) return c.get();
    return nullptr;
}

}  // namespace engine
