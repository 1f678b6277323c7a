/*
 * Enters the traffic component classes in the engine's registry, so that each can be found by a
 * string.
 */
#include "game/traffic/TrafficComponents.h"

#include "engine/content/Registry.h"
#include "game/traffic/Ai_Movement.h"
#include "game/traffic/BusTouchSound.h"
#include "game/traffic/TrafficActivator.h"
#include "game/traffic/TrafficCarCrash.h"
#include "game/traffic/TrafficLightStop.h"
#include "game/traffic/TrafficLightsControl.h"
#include "game/traffic/TrafficLightsControl1.h"
#include "game/traffic/trafficstop.h"
#include "game/traffic/wayrocontroller.h"

namespace game {

// Each string equals its class name exactly, lower-case trafficstop and wayrocontroller included.
// The two light heads are separate classes and need an entry each; LightCycle and BusContact hold
// only plain functions and data, so they have none.
void register_traffic_components(engine::Registry& r) {
    r.add<TrafficLightsControl>("TrafficLightsControl");
    r.add<TrafficLightsControl1>("TrafficLightsControl1");
    r.add<trafficstop>("trafficstop");
    r.add<TrafficActivator>("TrafficActivator");
    r.add<wayrocontroller>("wayrocontroller");
    r.add<Ai_Movement>("Ai_Movement");
    r.add<TrafficLightStop>("TrafficLightStop");
    r.add<TrafficCarCrash>("TrafficCarCrash");
    r.add<BusTouchSound>("BusTouchSound");
}

}  // namespace game
