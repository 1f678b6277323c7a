#pragma once
// A marker a scene may carry; it has no behaviour.
#include "engine/core/Component.h"

namespace game {

class PickAndDropLevelManager : public engine::Component {};

}  // namespace game
