#pragma once
// Screen rectangles of UI objects. A Canvas covers the whole screen and
// sets the scale; each RectLayout below it places its object inside its
// parent's rectangle. Screen pixels have their origin at the top left with
// y growing downwards, and so do anchors, pivots and positions: anchor
// (0, 0) is the parent's top-left corner, (1, 1) its bottom-right one.
//
// Scale: layout values are in reference units; one unit is
// min(screen width / reference width, screen height / reference height)
// pixels, so the reference area always fits on the screen. With the default
// 1280x720 reference that is 1 at 1280x720 and 0.5625 at 720x1280 (the
// canvas is then 1280 units wide and about 2276 high, and stretched anchors
// use the extra height).
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

// 2D fields are lists of two numbers in scene files: "pivot": [0.5, 1].
template <>
struct FieldTraits<Vec2> {
    static void describe(FieldInfo& f) {
        f.kind = FieldKind::list;
        f.element = FieldKind::number;
    }
    static Value get(const Vec2& v) { return ValueList{Value(v.x), Value(v.y)}; }
    static bool set(Vec2& v, const Value& in, std::string& error);
};

struct UiRect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    // The top and left edges are inside, the bottom and right ones outside.
    bool contains(Vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x < min.x + size.x && point.y < min.y + size.y;
    }
};

// The size of a runtime's screen in pixels, set by the backend when the
// window changes; 1280x720 until then. Sizes that are not positive and
// finite are refused (false, with a warning) and the previous size stays.
Vec2 screen_size(const Runtime& runtime);
bool set_screen_size(Runtime& runtime, Vec2 size);

class Canvas : public Component {
public:
    static constexpr float kDefaultReferenceWidth = 1280.0f;
    static constexpr float kDefaultReferenceHeight = 720.0f;

    // A reference size that is not positive and finite counts as the default.
    float reference_width = kDefaultReferenceWidth;
    float reference_height = kDefaultReferenceHeight;
    // On a screen taller than wide, this reference instead (0: the one
    // above), so a portrait phone gets units as large as a landscape one.
    float portrait_reference_width = 0.0f;
    float portrait_reference_height = 0.0f;

    // Pixels per layout unit on a screen of this size.
    float scale_for(Vec2 screen) const;
    static void describe(Describer<Canvas>& d);
};

class RectLayout : public Component {
public:
    Vec2 anchor_min{0.5f};  // 0..1 in the parent rectangle
    Vec2 anchor_max{0.5f};
    Vec2 anchored_position{0.0f};  // pivot offset from the anchor point, layout units
    // Added to the anchors' span: the whole size when both anchors meet.
    Vec2 size{100.0f};
    Vec2 pivot{0.5f};  // 0..1 in the object's own rectangle

    UiRect place_in(const UiRect& parent, float scale) const;
    static void describe(Describer<RectLayout>& d);
};

// The placement a RectLayout's object takes on a screen taller than wide:
// the same five values, for a layout of its own in portrait.
class PortraitLayout : public Component {
public:
    Vec2 anchor_min{0.5f};
    Vec2 anchor_max{0.5f};
    Vec2 anchored_position{0.0f};
    Vec2 size{100.0f};
    Vec2 pivot{0.5f};

    UiRect place_in(const UiRect& parent, float scale) const;
    static void describe(Describer<PortraitLayout>& d);
};

// Whether a screen of this size is laid out as portrait.
bool is_portrait(Vec2 screen);

// The rectangle of an object with a RectLayout inside its parent's: the
// PortraitLayout's placement on a portrait screen when the object has an
// enabled one. False (out untouched) for an object without a RectLayout.
bool place_object(const Object& object, const UiRect& parent, float scale, Vec2 screen, UiRect& out);

// The screen rectangle of an object below (or carrying) a canvas; false for
// an object that is not under a canvas. Objects without a RectLayout take
// their parent's rectangle. Local transforms play no part.
bool ui_rect(const Object& object, Vec2 screen, UiRect& out);
bool ui_rect(const Object& object, UiRect& out);
// Pixels per layout unit for the object's canvas (1 when it has none).
float ui_scale(const Object& object, Vec2 screen);

}  // namespace engine
