#pragma once
// A bright stripe that runs along the loading bar in real time, so the
// loading screen moves even while the load itself reports no progress
// (a scene often loads in one step). Sits on the stripe's own object,
// a child of the bar, and moves that object's rect from end to end.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"

namespace game {

class LoadingStripe : public engine::Component {
public:
    float track_width = 600.0f;  // layout units the stripe runs over
    float speed = 360.0f;        // layout units per real second
    float offset = 0.0f;         // where the stripe's centre is, from the track's left end

    void on_start() override;
    void on_frame() override;

    static void describe(engine::Describer<LoadingStripe>& d);

private:
    void place();

    ConfigFaults faults_{"MENU"};
};

// The next position of a stripe that wraps round at the end of its track.
float next_stripe_offset(float offset, float distance, float track_width);

}  // namespace game
