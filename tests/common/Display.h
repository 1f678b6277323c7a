#pragma once
// Tests that open a window need a display. Without one (plain `ctest` on a
// machine with no desktop) they are skipped with this reason instead of
// failing; scripts/test gives them a virtual display. The decision rests on
// the environment alone, so a display that is there but cannot be used is
// still a failure, never a skip.
#include <cstdlib>
#include <string>

namespace testkit {

// Empty when an X11 or Wayland display is named, or SDL is told which video driver to use.
inline std::string no_display_reason() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(name); value && *value) return "";
    return "no display: DISPLAY and WAYLAND_DISPLAY are unset (scripts/test runs this under xvfb-run)";
}

}  // namespace testkit
