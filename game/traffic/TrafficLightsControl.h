#pragma once
// A traffic light head of one road: green 5 s, yellow 3.5 s, red 6.5 s on a
// 15-second countdown, by switching its three lamp objects on and off.
// The countdown runs on scaled time, so the lamps hold while the game is
// paused; until the first frame the lamps are as the scene set them.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"
#include "game/traffic/LightCycle.h"

namespace game {

class TrafficLightsControl : public engine::Component {
public:
    engine::ObjectRef red;
    engine::ObjectRef green;
    engine::ObjectRef yellow;
    float timer = kLightCycleSeconds;
    bool redLight = false;
    // The head of this class that started last in the scene.
    static TrafficLightsControl* instance;

    ~TrafficLightsControl() override;
    // Read by the traffic that waits at this head's stop line.
    LightLamps lamps() const { return {red, green, yellow}; }

    void on_start() override;
    void on_frame() override;
    static void describe(engine::Describer<TrafficLightsControl>& d);

private:
    ConfigFaults faults_{"TRAFFIC"};
    ShownLamps shown_;
};

}  // namespace game
