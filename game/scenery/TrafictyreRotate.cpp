#include "game/scenery/TrafictyreRotate.h"

#include "engine/core/Object.h"

namespace game {

namespace {

// One degree about the wheel's own x axis, made once: every car turns every wheel every frame.
const engine::Quat kOneDegree = glm::angleAxis(glm::radians(1.0f), engine::Vec3(1.0f, 0.0f, 0.0f));

}  // namespace

void TrafictyreRotate::on_frame() {
    for (const engine::ObjectRef* wheel : {&Wfl2, &Wfr2, &Wrr2, &Wrl2})
        if (engine::Object* w = wheel->get()) w->turn_local(kOneDegree);
}

void TrafictyreRotate::describe(engine::Describer<TrafictyreRotate>& d) {
    d.field("Wfl2", &TrafictyreRotate::Wfl2);
    d.field("Wfr2", &TrafictyreRotate::Wfr2);
    d.field("Wrr2", &TrafictyreRotate::Wrr2);
    d.field("Wrl2", &TrafictyreRotate::Wrl2);
}

}  // namespace game
