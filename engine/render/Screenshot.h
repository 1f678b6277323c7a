#pragma once
// Screenshots as PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Runtime;

// Where F12 puts screenshots: $XDG_PICTURES_DIR (from the environment or
// the user-dirs file), else ~/Pictures when it exists, else the current folder.
std::string pictures_folder();
// A file name in `folder` that does not exist yet: busgame-YYYYMMDD-HHMMSS.png,
// with -2, -3, ... when that one is taken.
std::string new_screenshot_path(const std::string& folder);
// RGBA rows from the top down; false with a reason.
bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
               std::string& error);

// Draws the current frame of the window `runtime` runs in again and writes
// it to `path`; false (with a log line) when it runs in none or the file
// cannot be written.
bool save_screenshot(Runtime& runtime, const std::string& path);

}  // namespace engine
