/*
 * Turns anchors, pivots and reference units into screen pixels. A Canvas yields the scale from the
 * screen size, place() does the arithmetic shared by both layout components, and place_object
 * picks which of the two applies. ui_rect climbs from an object to its nearest canvas and then
 * places the chain downwards, since each rectangle depends on its parent's. The screen size itself
 * is kept per runtime among its services.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// The screen of one runtime, as the backend last set it.
struct ScreenSize {
    Vec2 pixels{1280.0f, 720.0f};
};

bool positive_finite(float v) { return std::isfinite(v) && v > 0.0f; }

const Canvas* canvas_of(const Object& object) {
    for (const Object* o = &object; o; o = o->parent())
        if (const auto* c = o->get<Canvas>()) return c;
    return nullptr;
}

}  // namespace

// The pair is built in a local and assigned only once both numbers are good, so a failed read
// leaves v as it was.
bool FieldTraits<Vec2>::set(Vec2& v, const Value& in, std::string& error) {
    const ValueList* list = in.as<ValueList>();
    if (!list || list->size() != 2) {
        error = "expected a pair [x, y], got " + in.describe();
        return false;
    }
    Vec2 out;
    for (int i = 0; i < 2; ++i) {
        double d = 0.0;
        if (!(*list)[static_cast<std::size_t>(i)].as_number(d) || !std::isfinite(d)) {
            error = "expected a pair of numbers [x, y], got " + in.describe();
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    v = out;
    return true;
}

Vec2 screen_size(const Runtime& runtime) {
    const ScreenSize* screen = runtime.services().find<ScreenSize>();
    return screen ? screen->pixels : ScreenSize().pixels;
}

bool set_screen_size(Runtime& runtime, Vec2 size) {
    if (!positive_finite(size.x) || !positive_finite(size.y)) {
        Log::warning("UI: screen size " + std::to_string(size.x) + "x" + std::to_string(size.y) + " refused");
        return false;
    }
    runtime.services().get<ScreenSize>().pixels = size;
    return true;
}

// The smaller ratio wins. With a 1280x720 reference, a 1920x1200 screen gives min(1.5, 1.67) =
// 1.5. The portrait pair is used only when both of its numbers are usable; a 720x1280 pair on a
// 1080x1920 screen gives 1.5, where the landscape reference would give about 0.84.
float Canvas::scale_for(Vec2 screen) const {
    float w = positive_finite(reference_width) ? reference_width : kDefaultReferenceWidth;
    float h = positive_finite(reference_height) ? reference_height : kDefaultReferenceHeight;
    if (is_portrait(screen) && positive_finite(portrait_reference_width) &&
        positive_finite(portrait_reference_height)) {
        w = portrait_reference_width;
        h = portrait_reference_height;
    }
    return std::min(screen.x / w, screen.y / h);
}

void Canvas::describe(Describer<Canvas>& d) {
    d.field("reference_width", &Canvas::reference_width);
    d.field("reference_height", &Canvas::reference_height);
    d.field("portrait_reference_width", &Canvas::portrait_reference_width);
    d.field("portrait_reference_height", &Canvas::portrait_reference_height);
}

namespace {

// Example at scale 1 in a 1280x720 parent at the origin, pivot 0.5 and position 0: anchors both at
// 0.5 with size 100 give a 100x100 rectangle at (590, 310). Anchors 0 and 1 with size -40 give
// 1240x680 at (20, 20), a margin of 20 all round.
UiRect place(const UiRect& parent, float scale, Vec2 anchor_min, Vec2 anchor_max, Vec2 anchored_position, Vec2 size,
             Vec2 pivot) {
    const Vec2 a0 = parent.min + anchor_min * parent.size;
    const Vec2 a1 = parent.min + anchor_max * parent.size;
    // A negative size shrinks the anchored span; one larger than the span ends at zero instead of
    // turning the rectangle inside out.
    const Vec2 extent = glm::max((a1 - a0) + size * scale, Vec2(0.0f));
    const Vec2 anchor_point = a0 + (a1 - a0) * pivot;
    UiRect r;
    // Only the position needs scaling, as the anchor point is already in pixels. Subtracting pivot
    // * extent steps from the pivot back to the top-left corner.
    r.min = anchor_point + anchored_position * scale - pivot * extent;
    r.size = extent;
    return r;
}

}  // namespace

UiRect RectLayout::place_in(const UiRect& parent, float scale) const {
    return place(parent, scale, anchor_min, anchor_max, anchored_position, size, pivot);
}

UiRect PortraitLayout::place_in(const UiRect& parent, float scale) const {
    return place(parent, scale, anchor_min, anchor_max, anchored_position, size, pivot);
}

void PortraitLayout::describe(Describer<PortraitLayout>& d) {
    d.field("anchor_min", &PortraitLayout::anchor_min);
    d.field("anchor_max", &PortraitLayout::anchor_max);
    d.field("anchored_position", &PortraitLayout::anchored_position);
    d.field("size", &PortraitLayout::size);
    d.field("pivot", &PortraitLayout::pivot);
}

// A square screen counts as landscape.
bool is_portrait(Vec2 screen) { return screen.y > screen.x; }

bool place_object(const Object& object, const UiRect& parent, float scale, Vec2 screen, UiRect& out) {
    const auto* layout = object.get<RectLayout>();
    if (!layout) return false;
    const auto* tall = is_portrait(screen) ? object.get<PortraitLayout>() : nullptr;
    // out may be the same variable as parent, as in ui_rect: place_in returns a finished rectangle
    // by value before out is assigned.
    out = tall && tall->enabled() ? tall->place_in(parent, scale) : layout->place_in(parent, scale);
    return true;
}

void RectLayout::describe(Describer<RectLayout>& d) {
    d.field("anchor_min", &RectLayout::anchor_min);
    d.field("anchor_max", &RectLayout::anchor_max);
    d.field("anchored_position", &RectLayout::anchored_position);
    d.field("size", &RectLayout::size);
    d.field("pivot", &RectLayout::pivot);
}

bool ui_rect(const Object& object, Vec2 screen, UiRect& out) {
    // The chain from the object up to its nearest canvas, then placed top-down.
    std::vector<const Object*> chain;
    const Canvas* canvas = nullptr;
    for (const Object* o = &object; o; o = o->parent()) {
        // The canvas's own object stays out of the chain, so a RectLayout on it has no effect and
        // the canvas object gets the full screen.
        if ((canvas = o->get<Canvas>())) break;
        chain.push_back(o);
    }
    if (!canvas) return false;
    const float scale = canvas->scale_for(screen);
    UiRect rect{Vec2(0.0f), screen};
    // An object without a RectLayout leaves rect alone, which hands its parent's rectangle on to
    // the next one down.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) place_object(**it, rect, scale, screen, rect);
    out = rect;
    return true;
}

bool ui_rect(const Object& object, UiRect& out) {
    const Scene* scene = object.scene();
    return ui_rect(object, scene ? screen_size(scene->runtime()) : ScreenSize().pixels, out);
}

float ui_scale(const Object& object, Vec2 screen) {
    const Canvas* canvas = canvas_of(object);
    return canvas ? canvas->scale_for(screen) : 1.0f;
}

}  // namespace engine
