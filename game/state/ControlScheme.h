#pragma once
// The control scheme the player drives with, saved under "GamesControl" as
// one of three words. The words and the vehicle's control modes are paired
// here only; the menu, the level controller and the bus read and write the
// scheme through these functions.
#include <cstdint>
#include <string>

namespace engine {
class Runtime;
class Store;
}  // namespace engine

namespace game::controls {

// The saved word of a control mode; a mode outside the three is the steering wheel's.
const char* saved_value(std::int32_t mode);

// The mode a saved word names. A word that names none (a damaged save, an
// older spelling) gives `otherwise`: each reader keeps its own safe choice.
std::int32_t mode_of(const std::string& saved, std::int32_t otherwise);

// The saved word as it stands; a fresh install has the steering wheel.
std::string saved(const engine::Store& store);

// The runtime's vehicle controls drive with `mode` from now on; nothing is saved.
void use(engine::Runtime& runtime, std::int32_t mode);

// The player's choice: used at once and saved in the runtime's store.
void choose(engine::Runtime& runtime, std::int32_t mode);

}  // namespace game::controls
