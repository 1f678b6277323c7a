#pragma once
// The driving screen's line of what to do now, read from the level as it
// stands: the stop to drive to, the passengers boarding (aboard out of all
// of the level's), the drop-off, the passengers getting off, the finish.
// Empty once the level is over, when its panel speaks.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

class DropPoint;
class GamePlayPickDrop;
class PickUpPassenger;
class pickAndDropMainScript;

class ObjectiveText : public engine::Component {
public:
    engine::CompRef<engine::Text> objective_text;

    // Writes the line only when it differs from what the text shows, and
    // builds it only when the level's state behind it has changed.
    void on_frame() override;
    // The line for the level as it stands now, worked out afresh.
    std::string objective();

    static void describe(engine::Describer<ObjectiveText>& d);

private:
    // What the line says, without the words: the line follows from it alone.
    enum class Step { none, getting_off, boarding, finish, pick_up, drop_off };
    struct State {
        Step step = Step::none;
        int aboard = 0;
        int total = 0;
        bool operator==(const State&) const = default;
    };
    struct Boarding {
        bool under_way = false;
        int aboard = 0;
        int total = 0;
    };
    State state();
    static std::string line_of(const State& s);
    Boarding boarding();
    // The walker of the level's i-th passenger, found once per passenger:
    // components leave only with their object.
    const PickUpPassenger* walker_of(std::size_t i, const engine::ObjectRef& passenger);
    bool alighting();
    GamePlayPickDrop* level();
    pickAndDropMainScript* bus_script();
    // What the line's scene finds return, found again only when the scene
    // index has heard of a change (objects or components coming, going or
    // moving, activation, tags): a frame with none reads them here.
    struct Finds {
        const void* index = nullptr;
        std::uint64_t changes = 0;
        const DropPoint* drop_point = nullptr;
        bool finish = false;
        bool pickup_point = false;
        bool drop_off_point = false;
        std::vector<engine::Object*> passengers;  // tagged as such, for free mode
    };
    const Finds& finds();
    Finds finds_;

    engine::CompRef<GamePlayPickDrop> level_;
    engine::CompRef<pickAndDropMainScript> bus_script_;
    struct Walker {
        engine::ObjectRef passenger;
        engine::CompRef<PickUpPassenger> walker;
    };
    std::vector<Walker> walkers_;
    // The line last built and the state it was built from.
    bool built_ = false;
    State built_state_;
    std::string line_;
};

}  // namespace game
