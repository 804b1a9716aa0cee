// Laid-out text rendered to textures, kept while it is shown.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/forms/color.h"
#include "platform/forms/control.h"
#include "platform/sdl/sdl_fonts.h"

namespace zor {

struct TextBlock {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t last_used = 0;
};

class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Lines broken at line feeds and wrapped to wrap_width (0: no wrapping), aligned among
    // themselves; over a known solid background (-1: none) composed onto it and opaque. Only
    // the lines that start above `seen_height` pixels (0: all), which left-aligned text drawn
    // from the top of a bounded area needs. Null when there is nothing to draw.
    const TextBlock* get(const SizedFont* font, const std::string& text, Color color,
                         Color background, int wrap_width, Alignment alignment,
                         int seen_height = 0);
    void begin_frame() { ++frame_; }
    // Texts unused for many frames go.
    void end_frame();

private:
    using TextKey = std::tuple<const SizedFont*, std::string, Color, Color, int, Alignment, int>;
    // The same key over the caller's text, so a frame's lookups copy no strings.
    using TextProbe =
        std::tuple<const SizedFont*, std::string_view, Color, Color, int, Alignment, int>;

    TextBlock render(const SizedFont* font, const std::string& text, Color color, Color background,
                     int wrap_width, Alignment alignment, int seen_height);

    SDL_Renderer* renderer_;
    std::map<TextKey, TextBlock, std::less<>> texts_;
    uint64_t frame_ = 0;
};

}  // namespace zor
