/*
 * Writes the warnings and drops repeats. Both kinds of fault share one set of keys, and a line is
 * logged only when its key is new to the set.
 */
#include "game/state/ConfigFaults.h"

#include "engine/core/Log.h"

namespace game {

namespace {
std::string subject(const char* subsystem, const engine::Component& owner) {
    return std::string(subsystem) + ": " + owner.type_name() + " '" + owner.object().path() + "'";
}
}  // namespace

// The key is the place alone, so a second, different problem at the same place stays quiet.
void ConfigFaults::report(const engine::Component& owner, const std::string& place, const std::string& problem) {
    // Field places and scene texts cannot collide: a place never holds ": ".
    if (!reported_.insert(place).second) return;
    engine::Log::warning(subject(subsystem_, owner) + "." + place + ": " + problem);
}

void ConfigFaults::scene(const engine::Component& owner, const std::string& problem) {
    if (!reported_.insert(": " + problem).second) return;
    engine::Log::warning(subject(subsystem_, owner) + ": " + problem);
}

}  // namespace game
