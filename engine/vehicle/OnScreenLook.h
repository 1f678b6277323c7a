#pragma once
// How a held on-screen control shows that it is held: its image takes a
// tint (multiplying its colour, kept within 0..1) and its rectangle a
// scale around its pivot; when it is let go both go back exactly to what
// they were. Children laid out with stretched anchors follow the scale.
#include "engine/core/Object.h"

namespace engine {

struct HeldLook {
    Vec3 tint{1.0f};
    float scale = 1.0f;  // not positive or not finite counts as 1
};

class OnScreenLook {
public:
    // Shows the held look or the rest look; repeating the same state does nothing.
    void show(Object& object, bool held, const HeldLook& look);
    bool held() const { return held_; }

private:
    bool held_ = false;
    Vec3 rest_color_{1.0f};
    Vec2 rest_size_{0.0f};
    Vec2 rest_tall_size_{0.0f};
};

}  // namespace engine
