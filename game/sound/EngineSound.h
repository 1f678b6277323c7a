#pragma once
// The bus's engine, heard: looping layers recorded at rising pitch (at rest,
// cruising, flat out), cross-faded by the bus's speed and louder with the
// throttle. The mixer cannot change a voice's pitch, so the rise in pitch
// is the blend from one layer to the next.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace engine {
class BusVehicle;
}

namespace game {

class EngineSound : public engine::Component {
public:
    engine::CompRef<engine::BusVehicle> vehicle;
    // One looping source per layer, and the speed (km/h, rising) at which each is loudest.
    std::vector<engine::CompRef<engine::AudioSource>> layers;
    std::vector<float> layer_kmh;
    float idle_volume = 0.3f;      // at rest with no throttle
    float throttle_volume = 0.4f;  // added at full throttle

    // The volume of each layer at a speed (either way) and a throttle (0..1):
    // the two layers around the speed share it, nearer louder.
    static std::vector<float> mix(const std::vector<float>& layer_kmh, float kmh, float throttle, float idle,
                                  float extra);
    // The same into `out`, resized to the layers: no allocation once it has room.
    static void mix_into(std::vector<float>& out, const std::vector<float>& layer_kmh, float kmh, float throttle,
                         float idle, float extra);

    // The layers start together, silent, and the mix sets them each frame.
    void on_start() override;
    void on_frame() override;
    static void describe(engine::Describer<EngineSound>& d);

private:
    std::vector<float> volumes_;  // this frame's mix, kept for its room
};

}  // namespace game
