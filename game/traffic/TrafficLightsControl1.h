#pragma once
// The traffic light head of the crossing road: red 5 s, yellow 3.5 s, green
// 6.5 s, in step with a TrafficLightsControl of the same countdown.
// The countdown runs on scaled time, so the lamps hold while the game is
// paused; until the first frame the lamps are as the scene set them.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"
#include "game/traffic/LightCycle.h"

namespace game {

class TrafficLightsControl1 : public engine::Component {
public:
    engine::ObjectRef red;
    engine::ObjectRef green;
    engine::ObjectRef yellow;
    float timer1 = kLightCycleSeconds;
    bool redLight = false;
    // The head of this class that started last in the scene.
    static TrafficLightsControl1* instance;

    ~TrafficLightsControl1() override;
    // Read by the traffic that waits at this head's stop line.
    LightLamps lamps() const { return {red, green, yellow}; }

    void on_start() override;
    void on_frame() override;
    static void describe(engine::Describer<TrafficLightsControl1>& d);

private:
    ConfigFaults faults_{"TRAFFIC"};
    ShownLamps shown_;
};

}  // namespace game
