#pragma once
// A browser's device-motion reading turned into the tilt Input takes.
// Browsers report acceleration including gravity in m/s^2 in the device's
// own axes (x to the right, y to the top of the device in its natural
// upright orientation, z out of the screen), as the push that holds the
// device up: lying flat, face up, it reads (0, 0, +9.81). The screen may be
// turned by `screen_angle` degrees (0, 90, 180 or 270, counter-clockwise,
// as the page's screen orientation reports it).
#include "engine/core/Math.h"

namespace engine {

// Gravity in units of g in the frame of the screen as it is shown, x to the
// right: dipping the shown right edge makes x positive. Angles that are not
// a multiple of 90 are rounded to the nearest one; non-finite readings give
// false and leave `out` alone.
bool tilt_from_motion(Vec3 reading, int screen_angle, Vec3& out);

}  // namespace engine
