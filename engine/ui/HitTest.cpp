/*
 * Finds the UI object under a screen point by walking the scene with an explicit stack, working
 * out each rectangle from its parent's on the way. A later match overwrites an earlier one, so the
 * last in scene order wins without any sorting.
 */
#include "engine/ui/HitTest.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

bool component_takes_hits(const Component& c) {
    if (!c.active_and_enabled()) return false;
    if (const auto* b = dynamic_cast<const Button*>(&c)) return b->interactable;
    if (const auto* s = dynamic_cast<const Slider*>(&c)) return s->interactable;
    if (const auto* i = dynamic_cast<const Image*>(&c)) return i->raycast_target;
    if (const auto* t = dynamic_cast<const PointerTarget*>(&c)) return t->takes_pointer();
    return false;
}

struct Visit {
    Object* object;
    UiRect parent;
    float scale;
    bool in_canvas;
};

}  // namespace

bool takes_hits(const Object& object) {
    if (!object.active()) return false;
    for (const auto& c : object.components())
        if (component_takes_hits(*c)) return true;
    return false;
}

UiHit hit_test(const Scene& scene, Vec2 point, Vec2 screen) {
    UiHit hit;
    // Depth-first in scene order, skipping hidden subtrees; rectangles are placed on the way down.
    std::vector<Visit> stack;
    const UiRect full{Vec2(0.0f), screen};
    // Pushed in reverse, because the stack pops the last entry first and the visit must follow
    // scene order.
    for (auto it = scene.roots().rbegin(); it != scene.roots().rend(); ++it)
        stack.push_back({it->get(), full, 1.0f, false});
    while (!stack.empty()) {
        Visit v = stack.back();
        stack.pop_back();
        Object& o = *v.object;
        // Skipped before its children are pushed, which is what drops the whole subtree.
        if (!o.active()) continue;
        UiRect rect = v.parent;
        float scale = v.scale;
        bool in_canvas = v.in_canvas;
        const RectLayout* layout = o.get<RectLayout>();
        if (const auto* canvas = o.get<Canvas>()) {
            // A canvas starts again from the full screen and its own scale, even when nested in
            // another canvas.
            rect = full;
            scale = canvas->scale_for(screen);
            in_canvas = true;
        } else if (in_canvas && layout) {
            place_object(o, v.parent, scale, screen, rect);
        }
        // A shown modal panel takes every point: what came before it lies beneath.
        if (in_canvas && shown_modal(o)) {
            // The panel becomes the hit even if none of its components take presses; its children
            // and later objects can still replace it.
            hit.object = &o;
            hit.rect = full;
        }
        // Only this object is tested against its rectangle. Children are pushed regardless, so one
        // that sticks out of its parent can still be hit.
        if (in_canvas && layout && rect.contains(point) && takes_hits(o)) {
            hit.object = &o;
            hit.rect = rect;
        }
        const auto& kids = o.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({it->get(), rect, scale, in_canvas});
    }
    return hit;
}

UiHit hit_test(const Scene& scene, Vec2 point) { return hit_test(scene, point, screen_size(scene.runtime())); }

}  // namespace engine
