#include "engine/input/InputComponents.h"

#include "engine/content/Registry.h"
#include "engine/input/BackKey.h"
#include "engine/vehicle/OnScreenButton.h"
#include "engine/vehicle/OnScreenControls.h"
#include "engine/vehicle/OnScreenSteeringWheel.h"

namespace engine {

void register_input_components() {
    auto& r = Registry::instance();
    r.add<OnScreenSteeringWheel>("OnScreenSteeringWheel");
    r.add<OnScreenButton>("OnScreenButton");
    r.add<VehicleControls>("VehicleControls");
    r.add<BackKey>("BackKey");
}

}  // namespace engine
