#pragma once
// The driving screen's line of what to do now, read from the level as it
// stands: the stop to drive to, the passengers boarding (aboard out of all
// of the level's), the drop-off, the passengers getting off, the finish.
// Empty once the level is over, when its panel speaks.
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

class GamePlayPickDrop;
class pickAndDropMainScript;
class PickUpPassenger;

class ObjectiveText : public engine::Component {
public:
    engine::CompRef<engine::Text> objective_text;

    void on_frame() override;
    // The line for the level as it stands now.
    std::string objective();

    static void describe(engine::Describer<ObjectiveText>& d);

private:
    struct Boarding {
        bool under_way = false;
        int aboard = 0;
        int total = 0;
    };
    Boarding boarding();
    bool alighting();
    // The same line, written into `out` (whose room is reused frame after frame).
    void write_objective(std::string& out);
    GamePlayPickDrop* level();
    pickAndDropMainScript* bus_script();

    engine::CompRef<GamePlayPickDrop> level_;
    engine::CompRef<pickAndDropMainScript> bus_script_;
    std::string line_;
    bool walking_aboard(const engine::Object& passenger);
    std::vector<std::pair<engine::ObjectRef, const PickUpPassenger*>> walkers_;
};

}  // namespace game
