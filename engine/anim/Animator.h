#pragma once
// Plays named animation states on an object. The renderer poses the mesh
// from `state` and `state_time`; game code only picks the state.
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/ReadOutField.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    // What every frame reads and writes first, next to the component's own
    // flags: a frame over many animators touches one cache line each.
    float speed = 1.0f;         // state time runs at speed × scaled frame time
    ReadOut<float> state_time;  // seconds of the current state, times speed
    // The state playing now; what the scene sets is the state it starts in.
    std::string state = "idle";
    // The states the object has; when empty, any name is accepted.
    std::vector<std::string> states;

    // Switches to the state from its start; playing the state that already
    // plays changes nothing, so it can be called every frame. An unknown
    // name is logged once and the current state stays.
    void play(const std::string& name);
    // Starts the state from its beginning even when it already plays.
    void restart(const std::string& name);
    float time_in_state() const { return state_time.value; }

    void on_frame() override;
    // All animators of a run in one call, the frame time read once.
    BatchHook frame_batch() const override { return &run_batch; }
    static void describe(Describer<Animator>& d);

private:
    static void run_batch(Component* const* first, std::size_t count);
    void advance(float dt) {
        const float step = dt * speed;
        if (std::isfinite(step)) state_time.value += step;
    }
    bool knows(const std::string& name);
    std::vector<std::string> reported_;
};

}  // namespace engine
