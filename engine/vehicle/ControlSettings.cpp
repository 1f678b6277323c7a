/*
 * Looks the settings up in the runtime's services and turns any unknown mode number into the
 * steering wheel.
 */
#include "engine/vehicle/ControlSettings.h"

#include "engine/core/Runtime.h"

namespace engine {

ControlSettings& ControlSettings::of(Runtime& runtime) { return runtime.services().get<ControlSettings>(); }

std::int32_t ControlSettings::effective_mode() const {
    return mode == kDirectionButtons || mode == kTilt ? mode : kSteeringWheel;
}

}  // namespace engine
