/*
 * Translates between saved words and vehicle control modes, and applies or saves a choice. Both
 * directions search the same table, so a word and its mode cannot drift apart. use() touches only
 * the running controls, while choose() also writes the store.
 */
#include "game/state/ControlScheme.h"

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/state/SavedKeys.h"

namespace game::controls {

namespace {

struct Pairing {
    const char* word;
    std::int32_t mode;
};

// Each lookup takes the first match, so words and modes must both stay unique here.
constexpr Pairing kPairings[] = {
    {steering_wheel, engine::ControlSettings::kSteeringWheel},
    {touch, engine::ControlSettings::kDirectionButtons},
    {gyro, engine::ControlSettings::kTilt},
};

}  // namespace

const char* saved_value(std::int32_t mode) {
    for (const Pairing& p : kPairings)
        if (p.mode == mode) return p.word;
    // The fallback keeps the store to words that mode_of() can read back.
    return steering_wheel;
}

std::int32_t mode_of(const std::string& saved, std::int32_t otherwise) {
    for (const Pairing& p : kPairings)
        if (saved == p.word) return p.mode;
    return otherwise;
}

std::string saved(const engine::Store& store) { return store.get_string(keys::games_control, steering_wheel); }

void use(engine::Runtime& runtime, std::int32_t mode) { engine::ControlSettings::of(runtime).mode = mode; }

void choose(engine::Runtime& runtime, std::int32_t mode) {
    use(runtime, mode);
    runtime.store().set_string(keys::games_control, saved_value(mode));
}

}  // namespace game::controls
