#pragma once
// Lock display of the seven-level list: every frame, the lock of level N
// (2 to 7) is hidden once its saved key holds N itself.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/state/ConfigFaults.h"

namespace game {

class levelUnlocsys : public engine::Component {
public:
    engine::ObjectRef Lock2;
    engine::ObjectRef Lock3;
    engine::ObjectRef Lock4;
    engine::ObjectRef Lock5;
    engine::ObjectRef Lock6;
    engine::ObjectRef Lock7;

    void on_frame() override;

    static void describe(engine::Describer<levelUnlocsys>& d);

private:
    ConfigFaults faults_{"MENU"};
};

}  // namespace game
