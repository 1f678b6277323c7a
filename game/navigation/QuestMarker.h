#pragma once
// A goal's spot in the world, shown as an icon on the compass strip.
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

class QuestMarker : public engine::Component {
public:
    // The picture shown for this marker on the strip.
    std::string icon;
    // This marker's icon on the strip, set by Compass::AddQusetMarker.
    engine::CompRef<engine::Image> image;

    // The marker's world position on the ground, as (x, z).
    engine::Vec2 position() const;
    static void describe(engine::Describer<QuestMarker>& d);
};

}  // namespace game
