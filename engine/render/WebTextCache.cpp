// Text in the browser: the page's own 2D canvas lays out and draws it (the
// same DejaVu face when the device has it, its sans-serif otherwise), and the
// pixels become a texture like the desktop's. No font ships with the page.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/TextCache.h"

namespace engine {

namespace {

// Counted in end_frame() calls: about two seconds at 60 frames a second.
constexpr unsigned long long kKeepFrames = 120;
constexpr int kMinPixels = 4, kMaxPixels = 256;

// White text on transparent, centred lines wrapped at `wrap` pixels (0: only
// at line breaks). Returns malloc'd RGBA rows (the caller frees them) and
// writes the size; 0 for nothing to draw.
EM_JS(void*, web_draw_text, (const char* text, int pixels, int wrap, int* out_w, int* out_h), {
    var s = UTF8ToString(text);
    var c = Module.busgameTextCanvas || (Module.busgameTextCanvas = document.createElement("canvas"));
    var g = c.getContext("2d", {willReadFrequently : true});
    var font = pixels + 'px "DejaVu Sans", "Verdana", sans-serif';
    g.font = font;
    var lines = [];
    s.split("\n").forEach(function(paragraph) {
        if (wrap <= 0) {
            lines.push(paragraph);
            return;
        }
        var words = paragraph.split(" ");
        var line = "";
        for (var i = 0; i < words.length; ++i) {
            var next = line.length ? line + " " + words[i] : words[i];
            // Lines are filled greedily. With a wrap of 100, a line of 80 that the next word would
            // bring to 130 is closed and the word starts a new one. A word wider than the wrap is
            // not broken: the length test lets it stand on a line of its own.
            if (line.length && g.measureText(next).width > wrap) {
                lines.push(line);
                line = words[i];
            } else {
                line = next;
            }
        }
        // Also gives an empty paragraph its one empty line, so blank lines keep their height.
        lines.push(line);
    });
    var lineHeight = Math.ceil(pixels * 1.17);
    var width = 1;
    lines.forEach(function(l) { width = Math.max(width, Math.ceil(g.measureText(l).width)); });
    if (wrap > 0) width = Math.min(width, wrap);
    var height = Math.max(1, lineHeight * lines.length);
    c.width = width;
    c.height = height;
    g.font = font;
    g.fillStyle = "#ffffff";
    g.textAlign = "center";
    g.textBaseline = "alphabetic";
    for (var j = 0; j < lines.length; ++j) g.fillText(lines[j], width / 2, j * lineHeight + Math.round(pixels * 0.93));
    var rgba = g.getImageData(0, 0, width, height).data;
    var at = _malloc(rgba.length);
    if (!at) return 0;
    HEAPU8.set(rgba, at);
    HEAP32[out_w >> 2] = width;
    HEAP32[out_h >> 2] = height;
    return at;
});

}  // namespace

TextCache::~TextCache() {
    for (auto& e : entries_) glDeleteTextures(1, &e.second.texture);
}

// There is no font file to open, so this cannot fail and the error text stays untouched.
bool TextCache::init(std::string&) {
    font_path_ = "(the page's font)";
    return true;
}

TTF_Font* TextCache::font(int) { return nullptr; }

// The result points at the cache's own entry and goes stale once end_frame() drops it. Asking
// again each frame is cheap and renews last_used. Callers must expect null, for an empty text or a
// failed drawing.
const TextCache::Entry* TextCache::get(const std::string& text, int pixel_size, int wrap_width) {
    if (text.empty()) return nullptr;
    // Limited before the key is made, so sizes 256 and 300 share one texture.
    pixel_size = std::clamp(pixel_size, kMinPixels, kMaxPixels);
    wrap_width = std::max(wrap_width, 0);
    const auto key = std::make_tuple(text, pixel_size, wrap_width);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.last_used = frame_;
        return &it->second;
    }
    int w = 0, h = 0;
    void* pixels = web_draw_text(text.c_str(), pixel_size, wrap_width, &w, &h);
    // Nothing is stored on failure, so the next call for this text tries again.
    if (!pixels) {
        Log::warning("RENDER: the page could not draw a text");
        return nullptr;
    }
    Entry e;
    e.width = w;
    e.height = h;
    e.last_used = frame_;
    glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Only one level is uploaded; the default minifying filter wants mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // glTexImage2D has copied the pixels by now, and the script's _malloc block is ours to free.
    std::free(pixels);
    return &entries_.emplace(key, e).first->second;
}

void TextCache::end_frame() {
    ++frame_;
    // Old entries are looked for only at every 60th call. One last used at frame 100 is 80 frames
    // old at 180 and stays; at 240 it is 140 old and goes.
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.last_used > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture);
            // erase() returns the next entry, as the erased iterator can no longer be advanced.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
