#pragma once
// The bus's passenger stages, heard: the door chime when boarding or
// alighting starts, and the fare reader's beep for every passenger who comes
// aboard. It listens to the stage read-outs of the bus's own passenger
// script and, in the levels laid out with stop components, to those stops
// and their door volumes; it changes nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class pickAndDropMainScript;
class PickUpPoint;
class DropPassengerGenerator;
class BusEntryPoint;

class BoardingSounds : public engine::Component {
public:
    std::string door_clip = "door_chime";
    std::string board_clip = "boarding";
    float volume = 0.8f;

    // Finds what it listens to; what is under way at the start is no news.
    void on_start() override;
    void on_frame() override;
    static void describe(engine::Describer<BoardingSounds>& d);

private:
    struct Heard {
        bool boarding = false;
        bool alighting = false;
        std::int32_t aboard = 0;
    };
    Heard listen() const;
    void play(const std::string& clip);

    engine::CompRef<pickAndDropMainScript> script_;
    std::vector<engine::CompRef<PickUpPoint>> stops_;
    engine::CompRef<DropPassengerGenerator> alighting_;
    std::vector<engine::CompRef<BusEntryPoint>> doors_;
    Heard last_;
};

}  // namespace game
