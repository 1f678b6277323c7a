#pragma once
// The game's back key: Escape on a keyboard, the back button of a phone.
// Each press taps the first of `buttons` that a player could tap now (its
// object active, the button enabled and interactable), just as a finger
// would: the scene lists its back, close and pause buttons in the order
// they should answer. When none can be tapped, the press loads
// `fallback_scene` if one is named, and otherwise does nothing.
#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class BackKey : public Component {
public:
    std::vector<ObjectRef> buttons;
    std::string key = "escape";
    std::string fallback_scene;

    void on_frame() override;
    // What the key does, also for an on-screen button bound to "Back".
    void Back() { press(); }
    // Taps the first button that can be tapped, or asks for the fallback
    // scene; false when it did neither.
    bool press();
    static void describe(Describer<BackKey>& d);
};

}  // namespace engine
