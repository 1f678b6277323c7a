/*
 * Turns passenger state into sounds by comparing two snapshots of it. listen() folds the script,
 * the stops, the generator and the doors into one Heard, and on_frame() plays a clip where the new
 * snapshot differs from last_. on_start() has to collect the references and take the first
 * snapshot before a frame is compared, or boarding already under way would chime.
 */
#include "game/sound/BoardingSounds.h"

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "game/passengers/BusEntryPoint.h"
#include "game/passengers/DropPassengerGenerator.h"
#include "game/passengers/PickUpPoint.h"
#include "game/passengers/pickAndDropMainScript.h"

namespace game {

void BoardingSounds::on_start() {
    script_ = engine::CompRef<pickAndDropMainScript>(object().get<pickAndDropMainScript>());
    // Those of every level, shown or not: only the shown level's are heard.
    for (PickUpPoint* stop : runtime().find_components<PickUpPoint>(true)) stops_.emplace_back(stop);
    alighting_ = engine::CompRef<DropPassengerGenerator>(runtime().find_component<DropPassengerGenerator>(true));
    for (BusEntryPoint* door : runtime().find_components<BusEntryPoint>(true)) doors_.emplace_back(door);
    last_ = listen();
}

BoardingSounds::Heard BoardingSounds::listen() const {
    Heard now;
    if (const pickAndDropMainScript* s = script_.get()) {
        now.boarding = s->movePas;
        now.alighting = s->moveDropPass;
        now.aboard = s->personSitCounter;
    }
    // The sources share one flag, so a second stop that starts while the first is still boarding
    // gives no new chime.
    for (const auto& stop : stops_)
        if (const PickUpPoint* p = stop.get(); p && p->handed_over() && p->active_and_enabled()) now.boarding = true;
    if (const DropPassengerGenerator* g = alighting_.get(); g && g->active_and_enabled()) now.alighting = true;
    for (const auto& door : doors_)
        if (const BusEntryPoint* d = door.get()) now.aboard += d->count;
    return now;
}

void BoardingSounds::on_frame() {
    const Heard now = listen();
    const bool door_opens = (now.boarding && !last_.boarding) || (now.alighting && !last_.alighting);
    if (door_opens) play(door_clip);
    // A fall in the total is silent but still goes into last_, so after a drop from 5 to 0 the
    // next rise to 1 beeps.
    if (now.aboard > last_.aboard) play(board_clip);
    last_ = now;
}

void BoardingSounds::play(const std::string& clip) { engine::Audio::of(runtime()).play_once(clip, volume); }

void BoardingSounds::describe(engine::Describer<BoardingSounds>& d) {
    d.field("door_clip", &BoardingSounds::door_clip);
    d.field("board_clip", &BoardingSounds::board_clip);
    d.field("volume", &BoardingSounds::volume);
}

}  // namespace game
