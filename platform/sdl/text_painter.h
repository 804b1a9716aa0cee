// Text placed in an area and drawn through the text cache.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/forms/control.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/text_cache.h"

namespace zor {

// How a piece of text is set. Over a known solid background the text is composed onto it once
// and copied opaque, far cheaper than blending it every frame in software.
struct TextLook {
    Color color = 0;
    Color background = -1;  // -1: blended onto whatever lies below
    Alignment alignment = Alignment::Left;
    bool wrap = true;  // to the width of the area
    bool centre_vertically = false;
    bool greyed = false;  // the disabled look
};

class TextPainter {
public:
    TextPainter(SDL_Renderer* renderer, FontLibrary& fonts, bool recolour);

    // Text placed in `area`, drawn only inside `bounds`; returns where it landed (empty when
    // nothing was drawn).
    SDL_Rect draw(const Font& font, int scale, const std::string& text, const TextLook& look,
                  const SDL_Rect& area, const SDL_Rect& bounds);
    // The block `draw` would place for an ungreyed look wrapped to `area_width`.
    const TextBlock* block(const Font& font, int scale, const std::string& text,
                           const TextLook& look, int area_width);

    void begin_frame() { cache_.begin_frame(); }
    void end_frame() { cache_.end_frame(); }
    size_t cache_bytes() const { return cache_.bytes(); }

private:
    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    TextCache cache_;
};

}  // namespace zor
