/*
 * Exposes the veil's settings as described fields and tells whether an object carries a modal
 * panel in effect now.
 */
#include "engine/ui/ModalPanel.h"

#include "engine/core/Object.h"

namespace engine {

void ModalPanel::describe(Describer<ModalPanel>& d) {
    d.field("dim_color", &ModalPanel::dim_color);
    d.field("dim_alpha", &ModalPanel::dim_alpha);
}

const ModalPanel* shown_modal(const Object& object) {
    const auto* modal = object.get<ModalPanel>();
    return modal && modal->active_and_enabled() ? modal : nullptr;
}

}  // namespace engine
