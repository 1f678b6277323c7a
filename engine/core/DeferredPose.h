#pragma once
// A component that writes some objects' transforms only when somebody looks
// at them. Every frame it notes what it would have written; the objects it
// names (and everything under them) carry a pointer back to it, and every
// read or write of their transforms first has it write what it noted, with
// the same arithmetic as writing at once. Headless nobody reads a walker's
// limbs or a car's wheels, so the work is never done; drawn, the renderer's
// reads pay what writing every frame cost before.
//
// The contract for the component: what it writes late must be exactly what
// the last frame would have written (each write replaces the one before,
// or counts the same steps), and it stops deferring (write_now, then
// stop_deferring) when it can no longer know which objects it writes.
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Object;

class DeferredPose {
public:
    // True while noted work waits to be written.
    bool pending() const { return pending_; }
    // Writes what is noted now; the flag is cleared first, so the writes
    // themselves do not come back here.
    void write_now() {
        if (!pending_) return;
        pending_ = false;
        write_pending();
    }
    // An object is joining the tree under one of this component's objects,
    // or one of them gets a transform listener: from here on every write is
    // made at once.
    void stop_deferring();
    bool deferring() const { return !objects_.empty(); }

protected:
    DeferredPose() = default;
    DeferredPose(const DeferredPose&) = delete;
    DeferredPose& operator=(const DeferredPose&) = delete;
    // A component that goes away must not leave its address on objects
    // that stay (nothing is written: the derived part is gone already).
    ~DeferredPose() { unflag(); }

    void note_pending() { pending_ = true; }
    // Names the roots whose subtrees this component writes; false (and
    // nothing flagged) when one of their objects already belongs to another
    // or has a transform listener (the physics world watching a collider).
    bool defer_for(const std::vector<Object*>& roots);
    virtual void write_pending() = 0;

private:
    void unflag();
    std::vector<ObjectRef> objects_;
    bool pending_ = false;
};

}  // namespace engine
