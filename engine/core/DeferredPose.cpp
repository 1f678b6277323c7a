/*
 * Flags every object under the given roots as written late by one DeferredPose, and takes the
 * flags off again when late writing ends.
 */
#include "engine/core/DeferredPose.h"

#include "engine/core/Object.h"

namespace engine {

namespace {

void collect(Object* root, std::vector<Object*>& out) {
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        for (const auto& kid : o->children()) stack.push_back(kid.get());
    }
}

}  // namespace

// The whole set is checked before the first flag is set, so a refusal changes nothing. A repeated
// call, or a root lying under another, adds no object twice.
bool DeferredPose::defer_for(const std::vector<Object*>& roots) {
    std::vector<Object*> all;
    for (Object* root : roots)
        if (root) collect(root, all);
    // Another late writer, or a listener that must hear of every move as it is made.
    for (const Object* o : all)
        if ((o->deferred_pose() && o->deferred_pose() != this) || o->transform_listener()) return false;
    for (Object* o : all)
        if (o->deferred_pose() != this) {
            o->set_deferred_pose(this);
            objects_.push_back(o->ref());
        }
    return !objects_.empty();
}

void DeferredPose::stop_deferring() {
    // Written while the flags still stand: once they are gone, a read no longer triggers the noted
    // write.
    write_now();
    unflag();
}

void DeferredPose::unflag() {
    for (const ObjectRef& ref : objects_)
        if (Object* o = ref.get(); o && o->deferred_pose() == this) o->set_deferred_pose(nullptr);
    objects_.clear();
}

}  // namespace engine
