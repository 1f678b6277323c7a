#pragma once
// Which UI object a point on the screen lands on: the topmost (last in scene
// order, so drawn last) active object with a RectLayout containing the point
// that takes pointer events. Hidden objects and disabled or non-interactable
// controls are passed over, so the point falls through to what lies below.
// A shown modal panel stops it: the point lands on the panel's own controls,
// on what comes after it, or else on the panel itself, never beneath it.
#include "engine/core/Component.h"
#include "engine/ui/Layout.h"

namespace engine {

// A component that receives presses on its object's rectangle.
class PointerTarget : public Component {
public:
    virtual bool takes_pointer() const { return true; }
};

// True when an active object has a component that takes presses now: a
// usable button or slider, an image marked raycast_target or a pointer target.
bool takes_hits(const Object& object);

struct UiHit {
    Object* object = nullptr;
    UiRect rect;
};

UiHit hit_test(const Scene& scene, Vec2 point, Vec2 screen);
UiHit hit_test(const Scene& scene, Vec2 point);

}  // namespace engine
