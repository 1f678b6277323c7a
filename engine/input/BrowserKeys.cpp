/*
 * Turns what a browser reports for keys, gamepad buttons and stick axes into the game's names and
 * ranges. The three functions are independent and keep no state but constant tables; input they
 * don't recognise gives an empty name, nullptr or zero, which callers have to expect.
 */
#include "engine/input/BrowserKeys.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace engine {

namespace {

constexpr float kStickDeadZone = 0.12f;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string browser_key_name(const std::string& code) {
    // Built once, on the first call. Several codes may share a name, as both Enter keys do, so the
    // name can't be turned back into a code.
    static const std::map<std::string, std::string> named = {
        {"ArrowUp", "up"},
        {"ArrowDown", "down"},
        {"ArrowLeft", "left"},
        {"ArrowRight", "right"},
        {"Space", "space"},
        {"Escape", "escape"},
        {"BrowserBack", "escape"},
        {"Enter", "return"},
        {"NumpadEnter", "return"},
        {"Tab", "tab"},
        {"Backspace", "backspace"},
        {"Delete", "delete"},
        {"Insert", "insert"},
        {"Home", "home"},
        {"End", "end"},
        {"PageUp", "pageup"},
        {"PageDown", "pagedown"},
        {"ShiftLeft", "left_shift"},
        {"ShiftRight", "right_shift"},
        {"ControlLeft", "left_ctrl"},
        {"ControlRight", "right_ctrl"},
        {"AltLeft", "left_alt"},
        {"AltRight", "right_alt"},
    };
    if (const auto it = named.find(code); it != named.end()) return it->second;
    // "KeyA" and "Digit1": one letter or digit after the prefix.
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && std::isupper(static_cast<unsigned char>(code[3])))
        return lower(code.substr(3));
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && std::isdigit(static_cast<unsigned char>(code[5])))
        return code.substr(5);
    // "F1" to "F12".
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' &&
        std::all_of(code.begin() + 1, code.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        // At most two digits get this far, so stoi can't fail or overflow. "F12" gives "f12",
        // while "F0", "F13" and "F01" fall through to the empty name.
        const int n = std::stoi(code.substr(1));
        if (n >= 1 && n <= 12 && code[1] != '0') return "f" + std::to_string(n);
    }
    return {};
}

const char* browser_pad_button(int index) {
    // Indices 6 and 7 have no name, so nullptr can come from inside the range 0 to 16 too.
    static const char* const names[] = {"a",     "b",      "x",      "y",       "leftshoulder", "rightshoulder",
                                        nullptr, nullptr,  "back",   "start",   "leftstick",    "rightstick",
                                        "dpup",  "dpdown", "dpleft", "dpright", "guide"};
    if (index < 0 || index >= static_cast<int>(std::size(names))) return nullptr;
    return names[index];
}

float browser_stick(double raw) {
    if (!std::isfinite(raw)) return 0.0f;
    const float v = std::clamp(static_cast<float>(raw), -1.0f, 1.0f);
    const float magnitude = std::abs(v);
    if (magnitude < kStickDeadZone) return 0.0f;
    // Rescales what lies beyond the dead zone to start at 0, so the value doesn't jump at its
    // edge: 0.56 gives 0.44 / 0.88 = 0.5, and 1 stays 1. The sign is put back last.
    return std::copysign((magnitude - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}

}  // namespace engine
