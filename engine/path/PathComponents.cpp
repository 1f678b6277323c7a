/*
 * Ties the PathMover type to the name a registry knows it by.
 */
#include "engine/path/PathComponents.h"

#include "engine/content/Registry.h"
#include "engine/path/PathMover.h"

namespace engine {

void register_path_components(Registry& r) { r.add<PathMover>("PathMover"); }

}  // namespace engine
