/*
 * Tells which links of the road network can be drawn, testing the indices afresh on each call
 * because the lists are open to change.
 */
#include "engine/minimap/MinimapRoads.h"

#include <algorithm>

namespace engine {

bool MinimapRoads::link_usable(std::size_t link) const {
    if (link >= link_from.size() || link >= link_to.size()) return false;
    const auto count = static_cast<std::int64_t>(points.size());
    const std::int64_t a = link_from[link], b = link_to[link];
    // A link from a point to itself has no length and is refused too.
    return a >= 0 && b >= 0 && a < count && b < count && a != b;
}

std::size_t MinimapRoads::usable_links() const {
    std::size_t n = 0;
    // Lists of unequal length count only as far as the shorter one.
    for (std::size_t i = 0; i < std::min(link_from.size(), link_to.size()); ++i) n += link_usable(i) ? 1 : 0;
    return n;
}

void MinimapRoads::describe(Describer<MinimapRoads>& d) {
    d.field("points", &MinimapRoads::points);
    d.field("link_from", &MinimapRoads::link_from);
    d.field("link_to", &MinimapRoads::link_to);
    d.field("width", &MinimapRoads::width);
}

}  // namespace engine
