#pragma once
// A passenger marker whose one operation plays the walking animation; a
// scene may bind it.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class DropPassenger : public engine::Component {
public:
    void People_animation();

    static void describe(engine::Describer<DropPassenger>& d);
};

}  // namespace game
