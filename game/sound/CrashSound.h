#pragma once
// The bus hitting something the level counts as a crash (an object tagged
// "FailPoint"), heard. A bus grinding along one obstacle is one crash, not
// one a frame: contacts within `gap` seconds of the last crash stay quiet.
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class CrashSound : public engine::Component {
public:
    std::string clip = "explosion";
    float volume = 1.0f;
    float gap = 1.0f;  // real seconds

    void on_collision_enter(engine::Object& other) override;
    static void describe(engine::Describer<CrashSound>& d);

private:
    double last_ = -1.0e9;
};

}  // namespace game
