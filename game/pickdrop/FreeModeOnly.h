#pragma once
// Objects of the pick-and-drop screen that only free mode shows (the pause
// panel's note that leaving a run banks nothing): shown when the saved mode
// is free mode, hidden otherwise, once, when the scene's objects are made.
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class FreeModeOnly : public engine::Component {
public:
    std::vector<engine::ObjectRef> shown;

    void on_created() override;

    static void describe(engine::Describer<FreeModeOnly>& d);
};

}  // namespace game
