#pragma once
// Names of a browser's keys and standard-layout gamepad buttons as the game
// knows them, the same names the desktop window gives: keys "a"-"z",
// "0"-"9", "f1"-"f12", "up", "space", "escape", "left_shift", ...; buttons
// "a", "b", "x", "y", "leftshoulder", "start", "dpup", ...
#include <string>

namespace engine {

// From a keyboard event's `code` ("KeyA", "Digit1", "ArrowUp", "ShiftLeft",
// "BrowserBack"); empty for codes the game has no name for.
std::string browser_key_name(const std::string& code);

// Button `index` of a gamepad with the browser's standard mapping; nullptr
// past the last one the game names.
const char* browser_pad_button(int index);

// A stick axis with its dead zone taken out, -1..1.
float browser_stick(double raw);

}  // namespace engine
