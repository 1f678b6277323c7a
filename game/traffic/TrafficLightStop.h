#pragma once
// A stop line: a trigger volume on the approach lane of a crossing, placed
// with its object at the line and facing the way the traffic goes. A car
// that drives into it while the head `light` shows red or yellow waits at
// the line, the next ones each `gap` units behind the one before; all drive
// on when the head turns green. A car already in the volume when the light
// changes drives through, and cars going the other way are not stopped.
// Only the tween is paused, so the bus-side halt of the car (wayrocontroller)
// keeps working; a car it releases during red is held again here.
#include <cstdint>
#include <vector>

#include "engine/content/ReadOutField.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"

namespace engine {
class PathMover;
}

namespace game {

class TrafficLightsControl;
class TrafficLightsControl1;

class TrafficLightStop : public engine::Component {
public:
    // The object carrying the TrafficLightsControl or TrafficLightsControl1
    // this lane obeys.
    engine::ObjectRef light;
    // Where the first car's origin halts, this far before the line.
    float front = 2.5f;
    // Between the origins of cars waiting one behind the other.
    float gap = 7.5f;
    engine::ReadOut<std::int32_t> waiting;

    // Whether the head lets traffic go; a head that cannot be read does.
    bool green() const;
    void on_start() override;
    void on_trigger_enter(engine::Object& other) override;
    // Idle while no car waits: the frame walk passes an empty line by.
    void on_frame() override;
    static void describe(engine::Describer<TrafficLightStop>& d);

private:
    bool heading_in(const engine::Object& car) const;
    void release();
    void hold_queue();

    std::vector<engine::CompRef<engine::PathMover>> queue_;
    mutable ConfigFaults faults_{"TRAFFIC"};
    // The head's controllers, found again only when the head or its list of
    // components changes (components are only ever added to an object).
    mutable engine::ObjectRef head_;
    mutable std::size_t head_components_ = 0;
    mutable const TrafficLightsControl* one_ = nullptr;
    mutable const TrafficLightsControl1* crossing_ = nullptr;
};

}  // namespace game
