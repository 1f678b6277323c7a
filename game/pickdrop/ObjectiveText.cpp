#include "game/pickdrop/ObjectiveText.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "game/passengers/DropPoint.h"
#include "game/passengers/PickUpPassenger.h"
#include "game/passengers/pickAndDropMainScript.h"
#include "game/pickdrop/FinishPointPickDropScript.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/Tags.h"

namespace game {

namespace {

bool still_waiting(const engine::Object* passenger) {
    return passenger && passenger->active() && !passenger->pending_destroy();
}


// The level's own passengers, as its record lists them; none in free mode.
const std::vector<engine::ObjectRef>* level_passengers(const GamePlayPickDrop& level) {
    if (level.isFreeMode || level.levelSelected < 0 || level.levelSelected >= static_cast<int>(level.lvls.size()))
        return nullptr;
    const engine::Object* o = level.lvls[static_cast<std::size_t>(level.levelSelected)].get();
    const auto* record = o ? o->get<pickAndDropMainScript::levels>() : nullptr;
    return record ? &record->pickUpPersons : nullptr;
}

}  // namespace

bool ObjectiveText::walking_aboard(const engine::Object& passenger) {
    // Found once a passenger: components are only ever added to an object.
    const engine::ObjectRef ref = passenger.ref();
    for (const auto& [known, walker] : walkers_)
        if (known == ref) return walker->enabled();
    const auto* walker = passenger.get<PickUpPassenger>();
    if (!walker) return false;
    // Passengers come and go in free mode: only those still there are kept.
    walkers_.erase(std::remove_if(walkers_.begin(), walkers_.end(), [](const auto& w) { return !w.first.get(); }),
                   walkers_.end());
    walkers_.emplace_back(ref, walker);
    return walker->enabled();
}

GamePlayPickDrop* ObjectiveText::level() {
    if (!level_) level_ = find_component<GamePlayPickDrop>();
    return level_.get();
}

pickAndDropMainScript* ObjectiveText::bus_script() {
    if (!bus_script_) bus_script_ = find_component<pickAndDropMainScript>();
    return bus_script_.get();
}

ObjectiveText::Boarding ObjectiveText::boarding() {
    Boarding b;
    const pickAndDropMainScript* bus = bus_script();
    b.under_way = bus && bus->movePas;
    const GamePlayPickDrop* l = level();
    if (const auto* listed = l ? level_passengers(*l) : nullptr) {
        int waiting = 0;
        for (const engine::ObjectRef& ref : *listed) {
            const engine::Object* p = ref.get();
            if (!still_waiting(p)) continue;
            b.under_way = b.under_way || walking_aboard(*p);
            ++waiting;
        }
        b.total = static_cast<int>(listed->size());
        b.aboard = b.total - waiting;
        return b;
    }
    // Free mode spawns its passengers: those aboard and those on their way make the stop's lot.
    b.aboard = bus ? bus->personSitCounter : 0;
    b.total = b.aboard;
    for (const engine::Object* p : find_all_with_tag(tags::passenger))
        if (still_waiting(p) && walking_aboard(*p)) ++b.total;
    b.under_way = b.under_way && b.total > 0;
    return b;
}

bool ObjectiveText::alighting() {
    const pickAndDropMainScript* bus = bus_script();
    if (bus && bus->moveDropPass) return true;
    const auto* stop = find_component<DropPoint>();
    return stop && stop->holding_bus();
}

std::string ObjectiveText::objective() {
    std::string line;
    write_objective(line);
    return line;
}

void ObjectiveText::write_objective(std::string& out) {
    const GamePlayPickDrop* l = level();
    if (!l || l->gameOver) {
        out.clear();
    } else if (alighting()) {
        out = "Passengers getting off";
    } else if (const Boarding b = boarding(); b.under_way) {
        out = "Passengers ";
        out += std::to_string(b.aboard);
        out += '/';
        out += std::to_string(b.total);
        out += " boarding";
    } else if (find_component<FinishPointPickDropScript>()) {
        out = "Drive to the finish";
    } else if (find_with_tag(tags::pickup_point)) {
        out = "Drive to the stop";
    } else if (find_with_tag(tags::drop_point)) {
        out = "Drive to the drop-off";
    } else {
        out.clear();
    }
}

// No string is made or copied a frame while the line stays the same.
void ObjectiveText::on_frame() {
    engine::Text* t = objective_text.get();
    if (!t) return;
    write_objective(line_);
    if (t->text != line_) t->text = line_;
}

void ObjectiveText::describe(engine::Describer<ObjectiveText>& d) {
    d.field("objective_text", &ObjectiveText::objective_text);
}

}  // namespace game
