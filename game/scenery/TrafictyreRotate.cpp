#include "game/scenery/TrafictyreRotate.h"

#include <vector>

#include "engine/core/Object.h"

namespace game {

namespace {

// One degree about the wheel's own x axis, made once: every car turns every wheel every frame.
const engine::Quat kOneDegree = glm::angleAxis(glm::radians(1.0f), engine::Vec3(1.0f, 0.0f, 0.0f));

}  // namespace

void TrafictyreRotate::on_start() {
    wheels_ = {Wfl2, Wfr2, Wrr2, Wrl2};
    std::vector<engine::Object*> roots;
    for (const engine::ObjectRef& wheel : wheels_) roots.push_back(wheel.get());
    defer_for(roots);
}

bool TrafictyreRotate::wheels_unchanged() const {
    return Wfl2 == wheels_[0] && Wfr2 == wheels_[1] && Wrr2 == wheels_[2] && Wrl2 == wheels_[3];
}

void TrafictyreRotate::on_frame() {
    if (deferring() && !wheels_unchanged()) stop_deferring();
    if (deferring()) {
        ++turns_;
        note_pending();
        return;
    }
    for (const engine::ObjectRef* wheel : {&Wfl2, &Wfr2, &Wrr2, &Wrl2})
        if (engine::Object* w = wheel->get()) w->turn_local(kOneDegree);
}

void TrafictyreRotate::write_pending() {
    const std::uint32_t turns = turns_;
    turns_ = 0;
    // Frame by frame, each wheel in turn, as on_frame would have.
    for (std::uint32_t i = 0; i < turns; ++i)
        for (const engine::ObjectRef& wheel : wheels_)
            if (engine::Object* w = wheel.get()) w->turn_local(kOneDegree);
}

void TrafictyreRotate::on_destroy() { stop_deferring(); }

void TrafictyreRotate::describe(engine::Describer<TrafictyreRotate>& d) {
    d.field("Wfl2", &TrafictyreRotate::Wfl2);
    d.field("Wfr2", &TrafictyreRotate::Wfr2);
    d.field("Wrr2", &TrafictyreRotate::Wrr2);
    d.field("Wrl2", &TrafictyreRotate::Wrl2);
}

}  // namespace game
