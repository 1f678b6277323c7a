#pragma once
// Turns a traffic car's four wheels by 1 degree a frame about their own x
// axes: per frame, not per second, so the wheels also turn while the game
// is paused and while the car is held. A wheel named twice turns twice.
//
// The turns are counted and given to the wheels when something reads or
// writes one of them (or anything under them), one degree at a time as if
// turned every frame. A wheel reference that changes, or an object put
// under a wheel, ends that for the car: its wheels turn every frame from then on.
#include <array>
#include <cstdint>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/DeferredPose.h"

namespace game {

class TrafictyreRotate : public engine::Component, private engine::DeferredPose {
public:
    engine::ObjectRef Wfl2;
    engine::ObjectRef Wfr2;
    engine::ObjectRef Wrr2;
    engine::ObjectRef Wrl2;

    void on_start() override;
    void on_frame() override;
    void on_destroy() override;
    static void describe(engine::Describer<TrafictyreRotate>& d);
    // Whether the turns are being given late (tests).
    bool defers_turns() const { return deferring(); }

private:
    void write_pending() override;
    bool wheels_unchanged() const;

    // The wheels the counted turns belong to.
    std::array<engine::ObjectRef, 4> wheels_;
    std::uint32_t turns_ = 0;
};

}  // namespace game
