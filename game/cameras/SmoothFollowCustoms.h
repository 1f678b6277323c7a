#pragma once
// Trails the bus from behind and above, looking at a pivot offset in the
// bus's own turning frame. The turn smoothing grows with the bus's speed,
// so the camera holds its heading while the bus stands and swings in
// behind it once it drives. The bus is searched anew every frame, so a bus
// that replaces another is followed at once; its height suits the saved bus.
#include <cstdint>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/physics/RigidBody.h"

namespace game {

class SmoothFollowCustoms : public engine::Component {
public:
    std::int32_t Positionssss = 0;
    std::vector<engine::Vec3> Positions;
    engine::ObjectRef target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    engine::Vec3 offset{0.0f};
    engine::CompRef<engine::RigidBody> CarRigidBody;
    bool cameraChange = false;
    engine::Vec3 pos{0.0f};

    void ActiveBus();
    void BusIndexNumberChecker();
    void ChangeCameraPositions();

    void on_start() override;
    void on_after_frame() override;

    static void describe(engine::Describer<SmoothFollowCustoms>& d);

private:
    // Once the first follow step has found the bus: its body and its height.
    engine::Routine set_up_for_bus();
    float bus_speed(const engine::Object& bus);

    bool reported_body_ = false;
};

}  // namespace game
