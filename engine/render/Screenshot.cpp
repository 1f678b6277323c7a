/*
 * Chooses a folder and a free file name for a picture and encodes RGBA pixels as PNG with
 * stb_image_write, whose implementation is compiled here by the define before its include. The
 * steps chain: pictures_folder gives a folder, new_screenshot_path a name in it, and write_png
 * fills that name. Nothing is kept between calls, so the environment and the disk are looked at
 * afresh each time.
 */
#include "engine/render/Screenshot.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

namespace fs = std::filesystem;

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool is_folder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string home() {
    const char* h = std::getenv("HOME");
    return h ? h : "";
}

// XDG_PICTURES_DIR="$HOME/Pictures" in the user-dirs file.
std::string user_dirs_pictures() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An unset or empty XDG_CONFIG_HOME falls back to .config under the home folder. Without HOME
    // the base stays empty and the search ends, rather than looking in /.config at the root.
    const std::string base = config && *config ? config : home().empty() ? "" : home() + "/.config";
    if (base.empty()) return {};
    std::ifstream in(base + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // Only a leading $HOME is expanded: with HOME=/home/me, "$HOME/Shots" becomes
        // /home/me/Shots.
        if (value.compare(0, 5, "$HOME") == 0) value = home() + value.substr(5);
        return value;
    }
    return {};
}

}  // namespace

std::string pictures_folder() {
    // Each candidate must exist as a folder, so a stale setting falls through to the next one.
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && is_folder(env)) return env;
    if (const std::string dirs = user_dirs_pictures(); is_folder(dirs)) return dirs;
    if (const std::string pics = home() + "/Pictures"; !home().empty() && is_folder(pics)) return pics;
    return ".";
}

std::string new_screenshot_path(const std::string& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path dir(folder.empty() ? "." : folder);
    std::error_code ec;
    fs::path path = dir / (std::string("busgame-") + stamp + ".png");
    for (int n = 2; fs::exists(path, ec); ++n)
        path = dir / (std::string("busgame-") + stamp + "-" + std::to_string(n) + ".png");
    return path.string();
}

bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
               std::string& error) {
    // The encoder gets no buffer length, so the size must match exactly: 2 by 2 pixels need 16
    // bytes. The cast makes the product size_t, which keeps large pictures from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        error = "no picture to write";
        return false;
    }
    if (path.empty()) {
        error = "no file name";
        return false;
    }
    // Cleared so that an older failure is not reported as the reason for this one.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write '" + path + "'" + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace engine
