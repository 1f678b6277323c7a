#pragma once
// A panel that owns the screen while it is shown: whatever of the interface
// comes before it in scene order (so lies beneath it) is neither drawn nor
// hit, and the world behind it is dimmed. The owner of the panel decides
// what else stays active; the panel only covers it. When several are shown,
// the last in scene order covers the others.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Object;

class ModalPanel : public Component {
public:
    // The veil laid over the world and everything under the panel.
    Vec3 dim_color{0.0f, 0.0f, 0.0f};
    float dim_alpha = 0.6f;

    static void describe(Describer<ModalPanel>& d);
};

// The enabled modal panel on this object, when the object is active; else null.
const ModalPanel* shown_modal(const Object& object);

}  // namespace engine
