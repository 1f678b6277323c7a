/*
 * Ties the BackKey component type to the name a registry knows it by.
 */
#include "engine/input/InputComponents.h"

#include "engine/content/Registry.h"
#include "engine/input/BackKey.h"

namespace engine {

void register_input_components(Registry& r) { r.add<BackKey>("BackKey"); }

}  // namespace engine
