#include "game/navigation/GoalMarker.h"

#include "engine/core/Runtime.h"
#include "engine/minimap/MinimapMarker.h"
#include "game/pickdrop/FinishPointPickDropScript.h"
#include "game/state/Tags.h"

namespace game {

namespace {

// Whether the object's path reads exactly `path`, without building it.
bool has_path(const engine::Object& object, const std::string& path) {
    std::size_t end = path.size();
    for (const engine::Object* o = &object; o; o = o->parent()) {
        const std::string& name = o->name();
        if (name.size() > end || path.compare(end - name.size(), name.size(), name) != 0) return false;
        end -= name.size();
        if (!o->parent()) break;
        if (end == 0 || path[end - 1] != '/') return false;
        --end;
    }
    return end == 0;
}

}  // namespace

const engine::MinimapMarker* GoalMarker::marker_of(engine::Object* stop) const {
    engine::Scene::ComponentList now = scene().all_components();
    if (now != markers_for_) {
        markers_for_ = std::move(now);
        markers_.clear();
    }
    for (const auto& [known, marker] : markers_)
        if (known == stop) return marker;
    const auto* marker = stop->get_in_children<engine::MinimapMarker>(true);
    markers_.emplace_back(stop, marker);
    return marker;
}

engine::Object* GoalMarker::first_unserved(const char* tag) const {
    for (engine::Object* stop : find_all_with_tag(tag)) {
        const auto* minimap = marker_of(stop);
        if (!minimap || minimap->isActive) return stop;
    }
    return nullptr;
}

engine::Object* GoalMarker::current_goal() const {
    if (engine::Object* pick = first_unserved(tags::pickup_point)) return pick;
    // The finish point shows once the drop-off is done; the drop-off stop
    // itself may stay out with its passengers walking away.
    if (auto* finish = find_component<FinishPointPickDropScript>(); finish && finish->object().active())
        return &finish->object();
    return first_unserved(tags::drop_point);
}

void GoalMarker::on_frame() {
    engine::Object* target = current_goal();
    if (!target) {
        goal.value.clear();
        return;
    }
    if (goal.value.empty() || target->position() != object().position()) object().set_position(target->position());
    // Names can change under a goal that stays: check the path, build it only when it differs.
    if (!has_path(*target, goal.value)) goal.value = target->path();
}

void GoalMarker::describe(engine::Describer<GoalMarker>& d) { d.field("goal", &GoalMarker::goal); }

}  // namespace game
