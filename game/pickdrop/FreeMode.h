#pragma once
// The free-mode course: a fuel tank that runs down with game time and a
// circuit of delivery stages that moves one stage on after each delivery.
// Running out of fuel fails the free-mode game once.
#include <cstdint>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"
#include "game/state/ConfigFaults.h"

namespace game {

class FreeMode : public engine::Component {
public:
    engine::CompRef<engine::Image> petrolBar;
    // A full tank; the scene may start the run with less.
    float petroltank = 100.0f;
    float petrolDecrement = 0.5f;
    engine::ObjectRef refillPanel;
    std::vector<engine::ObjectRef> levels;
    std::int32_t firstLevel = 0;
    bool isGameOver = false;

    void OnRefillFuleTank();
    void OnCancleRefill();
    void GenerateNextPoint();

    void on_start() override;
    void on_frame() override;

    static void describe(engine::Describer<FreeMode>& d);

private:
    void release_bus();
    engine::Object* stage(std::int32_t index) const;
    ConfigFaults faults_{"PICKDROP"};
};

}  // namespace game
