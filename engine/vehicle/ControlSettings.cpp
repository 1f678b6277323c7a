#include "engine/vehicle/ControlSettings.h"

namespace engine {

ControlSettings& ControlSettings::instance() {
    static ControlSettings settings;
    return settings;
}

std::int32_t ControlSettings::effective_mode() const {
    return mode == kDirectionButtons || mode == kTilt ? mode : kSteeringWheel;
}

}  // namespace engine
