#pragma once
// Keeps its object (the compass's quest marker) on the level's current
// goal, so the compass icon always points where the player must go: the
// first pick-up stop still to serve, then the drop-off stop, then the finish
// point (as soon as it shows: the drop-off is done then); in free mode the
// stop of the current delivery. A stop whose minimap marker has been
// switched off is served. With no goal it stays put.
#include <string>

#include "engine/content/ReadOutField.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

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
};

}  // namespace game
