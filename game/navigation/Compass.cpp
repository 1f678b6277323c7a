/*
 * Turns the bus's heading into a texture offset and each goal's bearing into an icon offset.
 * on_start measures the strip, schedules FindPlayer and adds the first marker; on_frame then does
 * nothing until a bus is held. AddQusetMarker stores the icon in the marker itself, where on_frame
 * finds it again, so a marker can drive only one icon.
 */
#include "game/navigation/Compass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/Layout.h"
#include "game/state/Tags.h"

namespace game {

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// Yaw relative to the parent: the world yaw of an object without one.
float local_yaw(const engine::Object& o) { return engine::yaw_of_direction(o.local_rotation() * engine::kForward); }

}  // namespace

void Compass::FindPlayer() {
    engine::Object* bus = find_with_tag(tags::player);
    player = bus ? bus->ref() : engine::ObjectRef();
}

float Compass::strip_width() const {
    const engine::RawImage* strip = compass.get();
    if (!strip) return 0.0f;
    engine::UiRect rect;
    const engine::Vec2 screen = engine::screen_size(runtime());
    // The measured width is divided by the interface scale to get interface units: 1440 at scale 2
    // gives 720, which is 2 units per degree. If no rectangle is available, the layout's own size
    // is used.
    if (engine::ui_rect(strip->object(), screen, rect)) return rect.size.x / engine::ui_scale(strip->object(), screen);
    const auto* layout = strip->object().get<engine::RectLayout>();
    return layout ? layout->size.x : 0.0f;
}

void Compass::on_start() {
    faults_.component(*this, &Compass::compass);
    // Measured once, so a later change of the strip's width does not alter the spacing. A missing
    // strip gives 0, which would put icons at their anchor.
    compassUnit = strip_width() / 360.0f;
    invoke("FindPlayer", 1.0f);
    AddQusetMarker(one.get());
}

void Compass::AddQusetMarker(QuestMarker* marker) {
    engine::RawImage* strip = compass.get();
    if (!marker || !strip) {
        // Only the marker is reported here, because on_start has already reported a missing strip.
        if (!marker) faults_.scene(*this, "a quest marker to add is missing");
        return;
    }
    if (!iconPrefab) {
        faults_.missing(*this, &Compass::iconPrefab);
        return;
    }
    engine::Object* icon = spawn(*iconPrefab, engine::Vec3(0.0f), engine::identity_rotation(), &strip->object());
    engine::Image* image = icon ? icon->get_in_children<engine::Image>(true) : nullptr;
    if (!image) {
        faults_.field(*this, &Compass::iconPrefab, "has no image");
        return;
    }
    marker->image = image;
    image->picture = marker->icon;
    questMarkers.emplace_back(marker);
}

engine::Vec2 Compass::GetPosOnCompass(const QuestMarker& questMarker) const {
    const engine::Object* bus = player.get();
    if (!bus) return engine::Vec2(0.0f);
    const engine::Vec3 at = bus->position(), ahead = bus->forward();
    const engine::Vec2 p(at.x, at.z), f(ahead.x, ahead.z);
    const engine::Vec2 d = questMarker.position() - p;
    const float lengths = std::sqrt(glm::dot(d, d) * glm::dot(f, f));
    float angle = 0.0f;
    // Rounding can push the cosine slightly past 1, where acos gives NaN, so it is clamped. With
    // the bus on the goal or facing straight up, the angle stays 0.
    if (lengths >= 1e-15f) angle = std::acos(std::clamp(glm::dot(d, f) / lengths, -1.0f, 1.0f)) * kDegreesPerRadian;
    // Facing +z with a goal 10 to the +x side, this is 10 * 1 - 0 * 0 = 10, so the sign is
    // positive; 90 degrees at 2 units each puts the icon 180 to the right.
    const float sign = d.x * f.y - d.y * f.x >= 0.0f ? 1.0f : -1.0f;
    return {sign * angle * compassUnit, 0.0f};
}

void Compass::on_frame() {
    const engine::Object* bus = player.get();
    engine::RawImage* strip = compass.get();
    if (!bus) return;
    if (strip) {
        // A yaw of 90 slides the window by a quarter of the texture, while the width of 1 keeps
        // the whole band in view.
        strip->u = local_yaw(*bus) / 360.0f;
        strip->v = 0.0f;
        strip->width = 1.0f;
        strip->height = 1.0f;
    }
    for (const auto& ref : questMarkers) {
        const QuestMarker* marker = ref.get();
        engine::Image* image = marker ? marker->image.get() : nullptr;
        // A marker or icon that no longer exists is skipped but stays in the list.
        if (!image) continue;
        if (auto* layout = image->object().get<engine::RectLayout>()) layout->anchored_position = GetPosOnCompass(*marker);
    }
}

void Compass::describe(engine::Describer<Compass>& d) {
    d.field("compass", &Compass::compass);
    d.field("player", &Compass::player);
    d.field("iconPrefab", &Compass::iconPrefab);
    d.field("compassUnit", &Compass::compassUnit);
    d.field("questMarkers", &Compass::questMarkers);
    d.field("one", &Compass::one);
    // Registered because on_start schedules it through invoke by this name.
    d.method("FindPlayer", &Compass::FindPlayer);
}

}  // namespace game
