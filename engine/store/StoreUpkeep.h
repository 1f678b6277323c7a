#pragma once
// The store's maintenance (checkpoints) at the quiet moment of a scene
// change, as a system of the runtime: the core knows nothing of the store.
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"

namespace engine {

class StoreUpkeep : public System {
public:
    explicit StoreUpkeep(Store& store) : store_(store) {}
    void scene_changed(Runtime&) override { store_.idle(); }

private:
    Store& store_;
};

}  // namespace engine
