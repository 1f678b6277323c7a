#pragma once
// Fills the image on its own object from empty to full in two seconds of
// game time, like a short progress bar.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"

namespace game {

class FSlider : public engine::Component {
public:
    float loadtime = 0.0f;

    void on_start() override;
    void on_frame() override;

    static void describe(engine::Describer<FSlider>& d);

private:
    void fill(float amount);

    ConfigFaults faults_{"MENU"};
};

}  // namespace game
