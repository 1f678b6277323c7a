#pragma once
// The garage camera of the main menu: while the menu is idle it drifts
// sideways and back and bobs gently, and its world x always stays inside
// the garage's band. The menu switches the motion with moveCam.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class CameraMove : public engine::Component {
public:
    float magnitude = 0.0f;
    float frequency = 0.0f;
    float moveSpeed = 0.0f;
    engine::Vec3 pos{0.0f};
    bool lookat = false;
    float timer = 0.0f;
    bool moveCam = false;
    float maxTimer = 0.0f;

    static constexpr float kMinX = -25.0f;
    static constexpr float kMaxX = -22.0f;

    void on_start() override;
    void on_frame() override;
    void moveRight();
    void moveLeft();

    static void describe(engine::Describer<CameraMove>& d);

private:
    void drift(float direction);
};

// Rises from 0 to length in length seconds and falls back in as many; a
// length that is not positive gives 0.
float ping_pong(double t, float length);

}  // namespace game
