#include "game/menu/levelUnlocsys.h"

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/state/SavedKeys.h"

namespace game {

void levelUnlocsys::on_frame() {
    const engine::Store& store = runtime().store();
    const struct {
        const engine::ObjectRef& lock;
        const char* field;
    } locks[] = {{Lock2, "Lock2"}, {Lock3, "Lock3"}, {Lock4, "Lock4"},
                 {Lock5, "Lock5"}, {Lock6, "Lock6"}, {Lock7, "Lock7"}};
    int n = 2;
    for (const auto& level : locks) {
        if (store.get_int(keys::unlock_level(n)) == n) faults_.show(*this, level.lock, level.field, false);
        ++n;
    }
}

void levelUnlocsys::describe(engine::Describer<levelUnlocsys>& d) {
    d.field("Lock2", &levelUnlocsys::Lock2);
    d.field("Lock3", &levelUnlocsys::Lock3);
    d.field("Lock4", &levelUnlocsys::Lock4);
    d.field("Lock5", &levelUnlocsys::Lock5);
    d.field("Lock6", &levelUnlocsys::Lock6);
    d.field("Lock7", &levelUnlocsys::Lock7);
}

}  // namespace game
