/*
 * Turns strings into white text textures and keeps them for reuse. After init has found a font,
 * get returns the stored entry or renders one with SDL_ttf and uploads it, opening fonts by pixel
 * size on first use. end_frame advances the frame count that get stamps on entries, and drops
 * those unused for long. Uploading and deleting textures, the destructor included, need the OpenGL
 * context to be current.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr unsigned long long kKeepFrames = 120;
constexpr int kMinPixels = 4, kMaxPixels = 256;

std::string find_font() {
    // The override is taken without checking the file; a wrong path shows up later as the warning
    // in font.
    if (const char* own = std::getenv("BUSGAME_FONT"); own && *own) return own;
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                             "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/local/share/fonts/DejaVuSans.ttf"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

}  // namespace

TextCache::~TextCache() {
    for (auto& e : entries_) glDeleteTextures(1, &e.second.texture);
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& f : fonts_) TTF_CloseFont(f.second);
    if (ttf_started_) TTF_Quit();
}

bool TextCache::init(std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("RENDER: SDL_ttf: ") + TTF_GetError();
        return false;
    }
    // Set before the font search, so the destructor still shuts SDL_ttf down when that search
    // fails.
    ttf_started_ = true;
    font_path_ = find_font();
    if (font_path_.empty()) {
        error = "RENDER: no DejaVuSans.ttf found (install fonts-dejavu-core or set BUSGAME_FONT)";
        return false;
    }
    return true;
}

TTF_Font* TextCache::font(int pixel_size) {
    auto it = fonts_.find(pixel_size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(font_path_.c_str(), pixel_size);
    if (!f) Log::warning(std::string("RENDER: cannot open font '") + font_path_ + "': " + TTF_GetError());
    if (f) TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    // A failed open is stored as null too, so each size warns once and is not tried again every
    // frame.
    fonts_.emplace(pixel_size, f);
    return f;
}

const TextCache::Entry* TextCache::get(const std::string& text, int pixel_size, int wrap_width) {
    if (text.empty() || font_path_.empty()) return nullptr;
    // Clamped before the key is made, so sizes 1 and 4 share one entry.
    pixel_size = std::clamp(pixel_size, kMinPixels, kMaxPixels);
    wrap_width = std::max(wrap_width, 0);
    const auto key = std::make_tuple(text, pixel_size, wrap_width);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.last_used = frame_;
        return &it->second;
    }
    TTF_Font* f = font(pixel_size);
    if (!f) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrap_width));
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    Entry e;
    e.width = rgba->w;
    e.height = rgba->h;
    e.last_used = frame_;
    glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Surface rows may be padded; the pitch is in bytes and OpenGL wants pixels, hence the
    // division by 4. It is set back to 0 below so that other uploads are not affected.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    // Map entries do not move when others are added, so the pointer holds until end_frame erases
    // the entry.
    return &entries_.emplace(key, e).first->second;
}

void TextCache::end_frame() {
    ++frame_;
    // Sweeps only every 60th frame: an entry last used in frame 10 survives the sweep at 120,
    // being 110 old, and goes at 180.
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.last_used > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
