#pragma once
// Advances the input at the start of every frame and hands presses to the
// UI: a touch (or the mouse) that begins over a UI object sends
// on_pointer_down to the enabled components of the topmost object hit, and
// on_pointer_up to the same object's components when it ends or is
// cancelled, wherever it ends. Dragging over a slider that got the press
// moves its value along the slider's width.
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {

class InputSystem : public System {
public:
    void before_frame(Runtime& runtime) override;
    void scene_changed(Runtime&) override { captures_.clear(); }
    void scene_ending(Runtime&) override { captures_.clear(); }

    // Sends this frame's touches to the scene's UI (before_frame does it).
    void dispatch(Scene& scene);
    // The object that got the press of a pointer still down, or nullptr.
    Object* captured(int pointer_id) const;

private:
    std::vector<std::pair<int, ObjectRef>> captures_;
};

}  // namespace engine
