#pragma once
// Trails the bus from behind and above with fixed smoothing, looking at what
// it follows, and cycles through three views on request: near, the bus's
// rear view point, and high. Entering its scene runs the game again at
// normal speed.
#include <cstdint>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class MySmoothFollow : public engine::Component {
public:
    engine::ObjectRef target;
    engine::ObjectRef player;
    float distance = 15.0f;
    float height = 5.0f;
    float heightDamping = 3.0f;
    float rotationDamping = 3.0f;
    bool changeCamera = true;
    bool backCam = false;
    engine::ObjectRef backCamObj;
    std::int32_t camCounter = 0;

    void ActiveBus();
    void ChangeCamera();
    void BusIndexNumberChecker();

    void on_start() override;
    void on_after_frame() override;

    static void describe(engine::Describer<MySmoothFollow>& d);

private:
    engine::ObjectRef rear_view_or_bus();
};

}  // namespace game
