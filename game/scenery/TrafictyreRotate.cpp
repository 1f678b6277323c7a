#include "game/scenery/TrafictyreRotate.h"

#include "game/scenery/Spin.h"

namespace game {

void TrafictyreRotate::on_frame() {
    for (const engine::ObjectRef* wheel : {&Wfl2, &Wfr2, &Wrr2, &Wrl2})
        if (engine::Object* w = wheel->get()) spin_local(*w, {1.0f, 0.0f, 0.0f}, 1.0f);
}

void TrafictyreRotate::describe(engine::Describer<TrafictyreRotate>& d) {
    d.field("Wfl2", &TrafictyreRotate::Wfl2);
    d.field("Wfr2", &TrafictyreRotate::Wfr2);
    d.field("Wrr2", &TrafictyreRotate::Wrr2);
    d.field("Wrl2", &TrafictyreRotate::Wrl2);
}

}  // namespace game
