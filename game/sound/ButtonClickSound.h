#pragma once
// Every button of the scene, heard: one tick for each click (a press and a
// release on a usable button), whichever object carries the button. The
// tick belongs to no object, so a click that leaves the scene is heard out.
#include <cstdint>
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class ButtonClickSound : public engine::Component {
public:
    std::string clip = "click";
    float volume = 0.6f;

    // Listens from creation to destruction; hidden or disabled, it stays quiet.
    void on_created() override;
    void on_destroy() override;
    static void describe(engine::Describer<ButtonClickSound>& d);

private:
    std::uint32_t listener_ = 0;
};

}  // namespace game
