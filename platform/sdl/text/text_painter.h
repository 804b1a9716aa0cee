// Text placed in an area and drawn through the text cache.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/forms/control.h"
#include "platform/sdl/text/sdl_fonts.h"
#include "platform/sdl/text/text_cache.h"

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
    TextPainter(SDL_Renderer* renderer, DirectSurface& direct, FontLibrary& fonts, bool recolour);

    // Text placed in `area`, drawn only inside `bounds`; returns where it landed (empty when
    // nothing was drawn), and where its glyphs did into `ink` when given.
    SDL_Rect draw(const Font& font, int scale, const std::string& text, const TextLook& look,
                  const SDL_Rect& area, const SDL_Rect& bounds, SDL_Rect* ink = nullptr);
    // A caption on one line per line break, placed as `draw` places it in `area` and, where
    // its glyphs would leave `ink_area`, moved inside it; where they cannot fit, at the largest
    // smaller size that does. Drawn only inside `bounds`; returns where its glyphs landed.
    SDL_Rect draw_fitted(const Font& font, int scale, const std::string& text, const TextLook& look,
                         const SDL_Rect& area, const SDL_Rect& ink_area, const SDL_Rect& bounds);
    // The block `draw` would place for an ungreyed look wrapped to `area_width`.
    const TextBlock* block(const Font& font, int scale, const std::string& text,
                           const TextLook& look, int area_width);

    void begin_frame() { cache_.begin_frame(); }
    void end_frame() { cache_.end_frame(); }
    void keep_only_this_frame() { cache_.keep_only_this_frame(); }
    size_t cache_bytes() const { return cache_.bytes(); }
    uint64_t recolours() const { return cache_.recolours(); }

private:
    // The block and its white engraving where the look is greyed, copied at (x, y); false
    // when nothing of it can show.
    bool copy(const SizedFont* font, int scale, const std::string& text, const TextLook& look,
              const TextBlock* block, int wrap_width, int seen_height, int x, int y,
              const SDL_Rect& bounds);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    TextCache cache_;
};

}  // namespace zor
