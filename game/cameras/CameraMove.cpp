/*
 * Drifts a camera along its own right axis and adds a bob along its up axis. The unbobbed path is
 * kept in pos, taken from the object at start, so the bob does not build up from frame to frame.
 * The shared clock, folded by ping_pong, picks the direction.
 */
#include "game/cameras/CameraMove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace game {

float ping_pong(double t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const double period = 2.0 * length;
    // For t = 7 and length 4 the period is 8, repeated is 7 and the result is 4 - 3 = 1. The clamp
    // absorbs rounding at the ends.
    const double repeated = std::clamp(t - std::floor(t / period) * period, 0.0, period);
    return static_cast<float>(length - std::abs(repeated - length));
}

void CameraMove::on_start() {
    pos = object().position();
    moveCam = true;
}

void CameraMove::on_frame() {
    if (moveCam) {
        timer = ping_pong(runtime().clock().time, maxTimer);
        // With maxTimer 4 the two directions get equal time; at 2 or less it only moves right.
        if (timer > 2.0f)
            moveLeft();
        else
            moveRight();
    }
    // Clamps what is shown, not pos, and does so even while moveCam is off.
    engine::Vec3 shown = object().position();
    shown.x = std::clamp(shown.x, kMinX, kMaxX);
    object().set_position(shown);
}

void CameraMove::moveRight() { drift(1.0f); }

void CameraMove::moveLeft() { drift(-1.0f); }

void CameraMove::drift(float direction) {
    engine::Object& camera = object();
    pos = pos + camera.right() * (direction * runtime().dt() * moveSpeed);
    const float bob = static_cast<float>(std::sin(runtime().clock().time * frequency)) * magnitude;
    camera.set_position(pos + camera.up() * bob);
}

void CameraMove::describe(engine::Describer<CameraMove>& d) {
    d.field("magnitude", &CameraMove::magnitude);
    d.field("frequency", &CameraMove::frequency);
    d.field("moveSpeed", &CameraMove::moveSpeed);
    d.field("pos", &CameraMove::pos);
    d.field("lookat", &CameraMove::lookat);
    d.field("timer", &CameraMove::timer);
    d.field("moveCam", &CameraMove::moveCam);
    d.field("maxTimer", &CameraMove::maxTimer);
    d.method("moveRight", &CameraMove::moveRight);
    d.method("moveLeft", &CameraMove::moveLeft);
}

}  // namespace game
