/*
 * Works out each frame what the player should do next and shows it in a UI text. on_frame() asks
 * state() for a step with its passenger counts, and line_of() turns that value alone into words.
 * state() tests its cases in a fixed order and the first match wins, reading the bus script, the
 * level's passenger list and the tagged objects gathered by finds(). Component references, walkers
 * and scene finds are kept between frames to save searching.
 */
#include "game/pickdrop/ObjectiveText.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/passengers/DropPoint.h"
#include "game/passengers/PickUpPassenger.h"
#include "game/passengers/pickAndDropMainScript.h"
#include "game/pickdrop/FinishPointPickDropScript.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/Tags.h"

namespace game {

namespace {

// Null, inactive and soon-to-be-destroyed passengers all count as no longer waiting; boarding()
// takes a listed passenger in that condition as aboard.
bool still_waiting(const engine::Object* passenger) {
    return passenger && passenger->active() && !passenger->pending_destroy();
}

bool walking_aboard(const engine::Object& passenger) {
    const auto* walker = passenger.get<PickUpPassenger>();
    return walker && walker->enabled();
}

// The level's own passengers, as its record lists them; none in free mode.
const std::vector<engine::ObjectRef>* level_passengers(const GamePlayPickDrop& level) {
    // The range test must come before the indexing: levelSelected is signed, and the cast would
    // turn -1 into a huge index.
    if (level.isFreeMode || level.levelSelected < 0 || level.levelSelected >= static_cast<int>(level.lvls.size()))
        return nullptr;
    const engine::Object* o = level.lvls[static_cast<std::size_t>(level.levelSelected)].get();
    const auto* record = o ? o->get<pickAndDropMainScript::levels>() : nullptr;
    return record ? &record->pickUpPersons : nullptr;
}

}  // namespace

GamePlayPickDrop* ObjectiveText::level() {
    // An empty reference is searched for again on the next call, so a level component that appears
    // later is still picked up.
    if (!level_) level_ = find_component<GamePlayPickDrop>();
    return level_.get();
}

pickAndDropMainScript* ObjectiveText::bus_script() {
    if (!bus_script_) bus_script_ = find_component<pickAndDropMainScript>();
    return bus_script_.get();
}

const PickUpPassenger* ObjectiveText::walker_of(std::size_t i, const engine::ObjectRef& passenger) {
    // Slots follow the position in the passenger list and are never removed; a different passenger
    // at the same position refills its slot.
    if (walkers_.size() <= i) walkers_.resize(i + 1);
    Walker& w = walkers_[i];
    // A passenger without a walker may get one later: look again each time.
    if (!(w.passenger == passenger) || !w.walker) {
        w.passenger = passenger;
        const engine::Object* p = passenger.get();
        w.walker = p ? p->get<PickUpPassenger>() : nullptr;
    }
    return w.walker.get();
}

const ObjectiveText::Finds& ObjectiveText::finds() {
    const engine::Scene* scene = runtime().scene();
    const void* index = scene ? &scene->index() : nullptr;
    const std::uint64_t changes = scene ? scene->index().changes() : 0;
    // Without a scene the index is null, so the kept finds never count as current and every call
    // searches again.
    if (index && index == finds_.index && changes == finds_.changes) return finds_;
    finds_.index = index;
    finds_.changes = changes;
    finds_.drop_point = find_component<DropPoint>();
    finds_.finish = find_component<FinishPointPickDropScript>() != nullptr;
    finds_.pickup_point = find_with_tag(tags::pickup_point) != nullptr;
    finds_.drop_off_point = find_with_tag(tags::drop_point) != nullptr;
    finds_.passengers = find_all_with_tag(tags::passenger);
    return finds_;
}

ObjectiveText::Boarding ObjectiveText::boarding() {
    Boarding b;
    const pickAndDropMainScript* bus = bus_script();
    b.under_way = bus && bus->movePas;
    const GamePlayPickDrop* l = level();
    if (const auto* listed = l ? level_passengers(*l) : nullptr) {
        int waiting = 0;
        for (std::size_t i = 0; i < listed->size(); ++i) {
            const engine::ObjectRef& ref = (*listed)[i];
            if (!still_waiting(ref.get())) continue;
            const PickUpPassenger* walker = walker_of(i, ref);
            // One enabled walker is enough to show boarding, even while the bus script's movePas
            // is false.
            b.under_way = b.under_way || (walker && walker->enabled());
            ++waiting;
        }
        // With 5 listed and 2 still waiting, aboard is 5 - 2 = 3 and the line shows 3/5.
        b.total = static_cast<int>(listed->size());
        b.aboard = b.total - waiting;
        return b;
    }
    // Free mode spawns its passengers: those aboard and those on their way make the stop's lot.
    b.aboard = bus ? bus->personSitCounter : 0;
    b.total = b.aboard;
    // With 3 seated and 2 walking to the bus, total becomes 5 and the line shows 3/5.
    for (const engine::Object* p : finds().passengers)
        if (still_waiting(p) && walking_aboard(*p)) ++b.total;
    // movePas can be set with nobody seated or walking; this keeps 0/0 off the screen.
    b.under_way = b.under_way && b.total > 0;
    return b;
}

bool ObjectiveText::alighting() {
    const pickAndDropMainScript* bus = bus_script();
    if (bus && bus->moveDropPass) return true;
    const DropPoint* stop = finds().drop_point;
    return stop && stop->holding_bus();
}

ObjectiveText::State ObjectiveText::state() {
    const GamePlayPickDrop* l = level();
    if (!l || l->gameOver) return {};
    // Passenger movement is tested before the driving steps, so a finish or stop present in the
    // scene cannot hide it.
    if (alighting()) return {Step::getting_off};
    if (const Boarding b = boarding(); b.under_way) return {Step::boarding, b.aboard, b.total};
    const Finds& found = finds();
    if (found.finish) return {Step::finish};
    if (found.pickup_point) return {Step::pick_up};
    if (found.drop_off_point) return {Step::drop_off};
    return {};
}

std::string ObjectiveText::line_of(const State& s) {
    switch (s.step) {
        case Step::getting_off: return "Passengers getting off";
        case Step::boarding:
            return "Passengers " + std::to_string(s.aboard) + "/" + std::to_string(s.total) + " boarding";
        case Step::finish: return "Drive to the finish";
        case Step::pick_up: return "Drive to the stop";
        case Step::drop_off: return "Drive to the drop-off";
        case Step::none: break;
    }
    return "";
}

std::string ObjectiveText::objective() {
    // Clearing the index is enough, since finds() never accepts a null one as current.
    finds_.index = nullptr;  // afresh, the scene's finds included
    return line_of(state());
}

void ObjectiveText::on_frame() {
    engine::Text* t = objective_text.get();
    if (!t) return;
    const State now = state();
    // The counts are part of the comparison, so going from 2/5 to 3/5 rebuilds the line though the
    // step is the same.
    if (!built_ || !(now == built_state_)) {
        line_ = line_of(now);
        built_state_ = now;
        built_ = true;
    }
    // Something else may have written the text since: compare, not remember.
    if (t->text != line_) t->text = line_;
}

void ObjectiveText::describe(engine::Describer<ObjectiveText>& d) {
    d.field("objective_text", &ObjectiveText::objective_text);
}

}  // namespace game
