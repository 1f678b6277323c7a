#pragma once
// The road network a minimap draws: points on the ground and the links
// between them, each link a straight stretch of road `width` wide. The
// links name their ends by index into `points`; a link naming a point that
// does not exist is left out of the drawing.
#include <cstdint>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

class MinimapRoads : public Component {
public:
    std::vector<Vec3> points;
    std::vector<std::int32_t> link_from;
    std::vector<std::int32_t> link_to;
    float width = 8.0f;  // world units

    // How many links have both ends among the points; whether one has.
    std::size_t usable_links() const;
    bool link_usable(std::size_t link) const;

    static void describe(Describer<MinimapRoads>& d);
};

}  // namespace engine
