#pragma once
// A short picture sequence: four images, two seconds each, after which the
// sequence hides itself and shows a button in its place.
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/state/ConfigFaults.h"

namespace game {

class GoCr : public engine::Component {
public:
    // The images in showing order.
    std::vector<engine::ObjectRef> gopanelk;
    engine::ObjectRef uibut;

    static constexpr float kStepSeconds = 2.0f;

    void on_start() override;
    // The step names count down while the image shown counts up.
    void Image3();
    void Image2();
    void Image1();
    void Image0();

    static void describe(engine::Describer<GoCr>& d);

private:
    void show_only(std::size_t shown);

    ConfigFaults faults_{"MENU"};
};

}  // namespace game
