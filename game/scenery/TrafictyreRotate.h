#pragma once
// Turns a traffic car's four wheels by 1 degree a frame about their own x
// axes: per frame, not per second, so the wheels also turn while the game
// is paused and while the car is held. A wheel named twice turns twice.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class TrafictyreRotate : public engine::Component {
public:
    engine::ObjectRef Wfl2;
    engine::ObjectRef Wfr2;
    engine::ObjectRef Wrr2;
    engine::ObjectRef Wrl2;

    void on_frame() override;
    static void describe(engine::Describer<TrafictyreRotate>& d);
};

}  // namespace game
