#pragma once
// Boot scene component with the long delay: moves on to the main menu
// 3 seconds of scaled time after the scene starts.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class AAA : public engine::Component {
public:
    void on_start() override;
    void Up();

    static void describe(engine::Describer<AAA>& d);
};

}  // namespace game
