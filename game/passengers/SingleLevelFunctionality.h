#pragma once
// The three stops of a level laid out with stop components; the pick-up
// stop is switched on when the scene starts.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class SingleLevelFunctionality : public engine::Component {
public:
    engine::ObjectRef dropPoint;
    engine::ObjectRef pickUpPoint;
    engine::ObjectRef finishPoint;

    void on_start() override;

    static void describe(engine::Describer<SingleLevelFunctionality>& d);
};

}  // namespace game
