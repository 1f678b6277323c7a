/*
 * Finds the folder that holds build.json, starting from the running program's own location.
 */
#include "app/ContentDir.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

std::string find_content_dir(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without the /proc link, argv0 is resolved against the current directory.
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    const fs::path dir = exe.parent_path();
    // The first candidate with a build.json wins.
    for (const fs::path& candidate : {dir / "scenes", dir / ".." / "share" / "busgame" / "scenes"})
        if (fs::exists(candidate / "build.json", ec)) return fs::weakly_canonical(candidate, ec).string();
    return BUSGAME_CONTENT_DIR;
}

}  // namespace app
