#pragma once
// Keeps its object (the compass's quest marker) on the level's current
// goal, so the compass icon always points where the player must go: the
// first pick-up stop still to serve, then the drop-off stop, then the finish
// point (as soon as it shows: the drop-off is done then); in free mode the
// stop of the current delivery. A stop whose minimap marker has been
// switched off is served. With no goal it stays put.
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ReadOutField.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {
class MinimapMarker;
}

namespace game {

class GoalMarker : public engine::Component {
public:
    // The path of the goal followed now, empty when there is none.
    engine::ReadOut<std::string> goal;

    // The object the marker should stand on now, or nullptr.
    engine::Object* current_goal() const;
    void on_frame() override;
    static void describe(engine::Describer<GoalMarker>& d);

private:
    engine::Object* first_unserved(const char* tag) const;
    // The stop's minimap marker (first in its subtree, inactive ones too),
    // remembered until the scene's structure changes.
    const engine::MinimapMarker* marker_of(engine::Object* stop) const;

    // The scene's component list when the markers were remembered: a new
    // list means objects or components came or went. Held, so its address
    // cannot come back for another list.
    mutable engine::Scene::ComponentList markers_for_;
    mutable std::vector<std::pair<const engine::Object*, const engine::MinimapMarker*>> markers_;
};

}  // namespace game
