#pragma once
// Holds its place on a scenery object; no behaviour and no per-frame work.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class tyreRotate : public engine::Component {
public:
    static void describe(engine::Describer<tyreRotate>&) {}
};

}  // namespace game
