#pragma once
#include <filesystem>
#include <string>

namespace app {

struct ContentLookup {
    std::string dir;    // the folder with build.json; empty when none was found
    std::string error;  // one line naming where it looked, when none was found
};

// The folder with the build list and scene files: next to the executable
// ("scenes"), else the installed data folder ("../share/busgame/scenes").
// Only an executable inside the build tree it was built in falls back to
// the source tree's content.
ContentLookup locate_content(const std::filesystem::path& exe, const std::filesystem::path& build_dir,
                             const std::filesystem::path& source_content);
// The same for the running executable.
ContentLookup locate_content(const char* argv0);
// The folder, or empty when there is none (tools and benchmarks in the build tree).
std::string find_content_dir(const char* argv0);

}  // namespace app
