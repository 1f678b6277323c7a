/*
 * Turns the bus's speed and throttle into one volume per looping layer. The start sets up the
 * sources, then runs a frame's work at once so the first volumes match the bus. Each frame reads
 * the bus, mixes into volumes_ and hands the results to the sources; a missing bus counts as
 * standing still with no throttle.
 */
#include "game/sound/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "engine/vehicle/BusVehicle.h"

namespace game {

namespace {
// std::clamp would let NaN through to the volumes, so NaN and both infinities become 0 here.
float unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

std::vector<float> EngineSound::mix(const std::vector<float>& layer_kmh, float kmh, float throttle, float idle,
                                    float extra) {
    std::vector<float> out;
    mix_into(out, layer_kmh, kmh, throttle, idle, extra);
    return out;
}

void EngineSound::mix_into(std::vector<float>& out, const std::vector<float>& layer_kmh, float kmh, float throttle,
                           float idle, float extra) {
    out.assign(layer_kmh.size(), 0.0f);
    if (out.empty()) return;
    const float loudness = unit(idle + extra * unit(throttle));
    const float speed = std::isfinite(kmh) ? std::abs(kmh) : 0.0f;
    std::size_t upper = 0;
    while (upper < layer_kmh.size() && layer_kmh[upper] < speed) ++upper;
    // A speed equal to the first layer's also lands here, with upper still 0.
    if (upper == 0 || upper == layer_kmh.size()) {
        // Below the first layer's speed or past the last one's: that layer alone.
        out[upper == 0 ? 0 : upper - 1] = loudness;
        return;
    }
    const float low = layer_kmh[upper - 1], high = layer_kmh[upper];
    // With layers at 0, 30 and 60 km/h, speed 40 and loudness 0.6, upper is 2 and t is 10/30, so
    // layer 1 gets 0.4 and layer 2 gets 0.2; the two always add up to the loudness.
    const float t = high > low ? (speed - low) / (high - low) : 1.0f;
    out[upper - 1] = loudness * (1.0f - t);
    out[upper] = loudness * t;
}

void EngineSound::on_start() {
    for (const auto& layer : layers)
        if (engine::AudioSource* source = layer.get()) {
            source->loop = true;
            source->volume = 0.0f;
            source->play();
        }
    on_frame();
}

void EngineSound::on_frame() {
    const engine::BusVehicle* bus = vehicle.get();
    const float kmh = bus ? bus->speed_kmh() : 0.0f;
    const float throttle = bus ? bus->current_input().throttle : 0.0f;
    // Negative throttle brakes going forward and drives in reverse.
    const float load = kmh < -0.5f ? -throttle : throttle;
    // A negative load, such as braking forward, is clamped to 0 in the mix and leaves the idle
    // volume.
    mix_into(volumes_, layer_kmh, kmh, load, idle_volume, throttle_volume);
    // The two lists may differ in length; a source without a speed is left untouched.
    const std::size_t n = std::min(volumes_.size(), layers.size());
    for (std::size_t i = 0; i < n; ++i)
        if (engine::AudioSource* source = layers[i].get()) source->set_volume(volumes_[i]);
}

void EngineSound::describe(engine::Describer<EngineSound>& d) {
    d.field("vehicle", &EngineSound::vehicle);
    d.field("layers", &EngineSound::layers);
    d.field("layer_kmh", &EngineSound::layer_kmh);
    d.field("idle_volume", &EngineSound::idle_volume);
    d.field("throttle_volume", &EngineSound::throttle_volume);
}

}  // namespace game
