#pragma once
// Text drawn by SDL_ttf into textures, kept by string, pixel size and wrap
// width while in use; entries not drawn for a while are let go.
#include <map>
#include <string>
#include <tuple>

#include "engine/render/Gl.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextCache {
public:
    struct Entry {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        unsigned long long last_used = 0;
    };

    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False with a reason when SDL_ttf or the font cannot be had.
    bool init(std::string& error);
    // White text on transparent, lines wrapped at wrap_width pixels (0: no
    // wrapping) and centred; nullptr for empty text.
    const Entry* get(const std::string& text, int pixel_size, int wrap_width);
    void end_frame();
    std::size_t size() const { return entries_.size(); }

private:
    TTF_Font* font(int pixel_size);

    std::string font_path_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, int>, Entry> entries_;
    unsigned long long frame_ = 0;
    bool ttf_started_ = false;
};

}  // namespace engine
