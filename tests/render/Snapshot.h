#pragma once
// A runtime's scene drawn as it stands into a hidden window and read back,
// for tests that look at the picture. BUSGAME_RENDER_SHOTS=<folder> keeps
// the pictures for a look.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Window.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace snapshot {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    glm::ivec3 at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Colours in the box, each channel in 16 steps: a flat box has one.
    std::size_t colours(int x0, int y0, int x1, int y1) const {
        std::set<int> seen;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const glm::ivec3 c = at(x, y) / 16;
                seen.insert(c.r << 8 | c.g << 4 | c.b);
            }
        return seen.size();
    }
    // Pixels in the box for which `test` holds.
    template <class Test>
    std::size_t count(int x0, int y0, int x1, int y1, Test test) const {
        std::size_t n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
};

// Draws the scene of `runtime` into `out`; false with a reason.
inline bool take(engine::Runtime& runtime, const std::string& name, int width, int height, Picture& out,
                 std::string& error) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("busgame-snapshot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / (name + ".png")).string();
    if (!engine::draw_screenshot(runtime, path, width, height, error)) return false;
    int channels = 0;
    std::uint8_t* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 3);
    if (!data) {
        error = "cannot read " + path + " back";
        return false;
    }
    out.rgb.assign(data, data + static_cast<std::size_t>(out.width) * out.height * 3);
    stbi_image_free(data);
    std::error_code ec;
    if (const char* keep = std::getenv("BUSGAME_RENDER_SHOTS"); keep && *keep) {
        fs::create_directories(keep, ec);
        fs::copy_file(path, fs::path(keep) / (name + ".png"), fs::copy_options::overwrite_existing, ec);
    }
    fs::remove_all(dir, ec);
    return true;
}

}  // namespace snapshot
