#include "game/GameComponents.h"

#include "engine/content/Registry.h"

namespace game {

void register_components() {}

}  // namespace game
