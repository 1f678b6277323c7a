/*
 * Each frame the station closest to the bus is found, and when it differs from the one shown,
 * show_only turns its minimap marker on and the others off. Until the bus is found, the markers
 * are left as they are.
 */
#include "game/pickdrop/NearestStationMarker.h"

#include <limits>

#include "engine/minimap/MinimapMarker.h"
#include "game/state/Tags.h"

namespace game {

namespace {

// Ignores height and skips the square root, since only the order of distances matters.
float flat_distance2(const engine::Vec3& a, const engine::Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

}  // namespace

engine::Object* NearestStationMarker::bus() {
    // The search by tag is repeated until it succeeds, then the reference is kept.
    if (!bus_) {
        if (engine::Object* found = find_with_tag(tags::player)) bus_ = found->ref();
    }
    return bus_.get();
}

void NearestStationMarker::on_frame() {
    engine::Object* b = bus();
    if (!b) return;
    engine::Object* best = nullptr;
    float best_d2 = std::numeric_limits<float>::max();
    for (const engine::ObjectRef& ref : stations) {
        engine::Object* s = ref.get();
        if (!s) continue;
        const float d2 = flat_distance2(s->position(), b->position());
        // On a tie the station earlier in the list wins.
        if (d2 < best_d2) {
            best_d2 = d2;
            best = s;
        }
    }
    // first_ forces one pass at the start, whatever the scene's markers were set to.
    if (best != shown_.get() || first_) show_only(best);
}

void NearestStationMarker::show_only(engine::Object* station) {
    first_ = false;
    shown_ = station ? station->ref() : engine::ObjectRef();
    for (const engine::ObjectRef& ref : stations) {
        engine::Object* s = ref.get();
        if (!s) continue;
        if (auto* marker = s->get_in_children<engine::MinimapMarker>(true)) marker->isActive = s == station;
    }
}

void NearestStationMarker::describe(engine::Describer<NearestStationMarker>& d) {
    d.field("stations", &NearestStationMarker::stations);
}

}  // namespace game
