/*
 * Finds the folder that holds build.json by trying candidates in a fixed order and taking the
 * first that has one. The path of the running executable decides the candidates, and the source
 * tree joins them only for an executable inside the build tree. When none fits, the folders tried
 * become the error text.
 */
#include "app/ContentDir.h"

#include <system_error>
#include <vector>

namespace app {

namespace fs = std::filesystem;

namespace {

bool has_build_list(const fs::path& dir) {
    std::error_code ec;
    // The error_code form turns a missing or unreadable folder into a plain no instead of an
    // exception.
    return fs::is_regular_file(dir / "build.json", ec);
}

// Compares whole path parts, so /a/build-old is not inside /a/build.
bool inside(const fs::path& file, const fs::path& dir) {
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(file, ec);
    const fs::path d = fs::weakly_canonical(dir, ec);
    // Without this, an empty folder has no parts to compare and would contain every file.
    if (d.empty()) return false;
    auto fi = f.begin();
    for (auto di = d.begin(); di != d.end(); ++di, ++fi) {
        if (di->empty()) continue;  // a trailing separator
        // The end test comes first, since a file path shorter than the folder must not be read
        // past its end.
        if (fi == f.end() || *fi != *di) return false;
    }
    return true;
}

fs::path running_exe(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // The argument is only a fallback for when the /proc link cannot be read.
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    return exe;
}

}  // namespace

ContentLookup locate_content(const fs::path& exe, const fs::path& build_dir, const fs::path& source_content) {
    const fs::path dir = exe.parent_path();
    std::vector<fs::path> candidates{dir / "scenes", dir / ".." / "share" / "busgame" / "scenes"};
    if (!build_dir.empty() && inside(exe, build_dir)) candidates.push_back(source_content);
    std::string looked;
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        if (has_build_list(candidate)) return {fs::weakly_canonical(candidate, ec).string(), ""};
        looked += (looked.empty() ? "" : ", ") + candidate.lexically_normal().string();
    }
    return {"", "no content folder with a build.json (looked in " + looked + ")"};
}

ContentLookup locate_content(const char* argv0) {
    return locate_content(running_exe(argv0), BUSGAME_BUILD_DIR, BUSGAME_CONTENT_DIR);
}

std::string find_content_dir(const char* argv0) { return locate_content(argv0).dir; }

}  // namespace app
