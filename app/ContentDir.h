#pragma once
#include <string>

namespace app {
// The folder with the build list and scene files: next to the executable
// ("scenes" or "../share/busgame/scenes"), else the source tree's.
std::string find_content_dir(const char* argv0);
}  // namespace app
