/*
 * Places text in an area and draws it under a clip, taking the laid-out blocks from the text
 * cache. Both drawing methods fetch a block, work out its top-left corner and hand over to copy,
 * which narrows the renderer's clip, draws and puts the clip back. Fitting a caption first steps
 * the font size down until its glyphs fit. Greyed text is fetched in the shadow colour, and copy
 * adds the white one.
 */
#include "platform/sdl/text/text_painter.h"

#include <algorithm>

#include "platform/sdl/draw/draw_primitives.h"

namespace zor {

TextPainter::TextPainter(SDL_Renderer* renderer, DirectSurface& direct, FontLibrary& fonts,
                         bool recolour)
    : renderer_(renderer), fonts_(fonts), cache_(renderer, direct, recolour) {}

const TextBlock* TextPainter::block(const Font& font, int scale, const std::string& text,
                                    const TextLook& look, int area_width) {
    // No seen height is passed, so every line is laid out. Left-aligned text that draw sets from
    // the top carries a height of at least 1 in its key and so gets a separate entry.
    return cache_.get(fonts_.get(font, scale), text, look.color, look.background,
                      look.wrap ? std::max(1, area_width) : 0, look.alignment);
}

SDL_Rect TextPainter::draw(const Font& font, int scale, const std::string& text,
                           const TextLook& look, const SDL_Rect& area, const SDL_Rect& bounds,
                           SDL_Rect* ink) {
    const SDL_Rect nothing{area.x, area.y, 0, 0};
    if (ink) *ink = nothing;
    if (text.empty()) return nothing;
    const SizedFont* f = fonts_.get(font, scale);
    // The cache takes 0 to mean no wrapping, so an area without width still asks for 1.
    const int wrap_width = look.wrap ? std::max(1, area.w) : 0;
    // Left-aligned text set from the top shows only its lines above the bounds' bottom, so a
    // long text costs only what can be seen of it.
    const int seen_height = look.alignment == Alignment::Left && !look.centre_vertically
                                ? std::max(1, bounds.y + bounds.h - area.y)
                                : 0;
    // The two copies of greyed text overlap, so they are blended.
    const Color background = look.greyed ? -1 : look.background;
    const TextBlock* block = cache_.get(f, text, look.greyed ? kShadow : look.color, background,
                                        wrap_width, look.alignment, seen_height);
    if (!block) return nothing;
    int x = area.x;
    if (look.alignment == Alignment::Center) x += (area.w - block->w) / 2;
    if (look.alignment == Alignment::Right) x += area.w - block->w;
    const int y = look.centre_vertically ? area.y + (area.h - block->h) / 2 : area.y;
    const SDL_Rect dst{x, y, block->w, block->h};
    if (!copy(f, scale, text, look, block, wrap_width, seen_height, x, y, bounds)) return nothing;
    if (ink) *ink = {x + block->ink.x, y + block->ink.y, block->ink.w, block->ink.h};
    // The whole block's rectangle, even where the bounds cut part of it off.
    return dst;
}

SDL_Rect TextPainter::draw_fitted(const Font& font, int scale, const std::string& text,
                                  const TextLook& look, const SDL_Rect& area,
                                  const SDL_Rect& ink_area, const SDL_Rect& bounds) {
    const SDL_Rect nothing{area.x, area.y, 0, 0};
    if (text.empty()) return nothing;
    // A point at scale 1 is three quarters of a pixel: each step is a pixel smaller.
    constexpr double kStep = 0.75, kSmallest = 4.5;
    const Color background = look.greyed ? -1 : look.background;
    Font sized = font;
    for (;;) {
        const SizedFont* f = fonts_.get(sized, scale);
        const TextBlock* block =
            cache_.get(f, text, look.greyed ? kShadow : look.color, background, 0, look.alignment);
        if (!block) return nothing;
        const SDL_Rect& ink = block->ink;
        const bool fits = ink.w <= ink_area.w && ink.h <= ink_area.h;
        // Going down from 6.0 tries 5.25 and 4.5, then stops because 3.75 is under the smallest;
        // the text is then drawn at 4.5 even if it is still too large.
        if (!fits && sized.size - kStep >= kSmallest) {
            sized.size -= kStep;
            continue;
        }
        int x = area.x + (area.w - block->w) / 2;
        int y = look.centre_vertically ? area.y + (area.h - block->h) / 2 : area.y;
        // The least move that brings the glyphs inside the ink area.
        auto into = [](int at, int size, int lo, int span) {
            // Oversized glyphs overhang both sides equally: size 30 in a span of 20 from 10 starts
            // at 5. Leaving here also keeps clamp's lower limit from passing its upper one.
            if (size > span) return lo + (span - size) / 2;
            return std::clamp(at, lo, lo + span - size);
        };
        const int ink_x = into(x + ink.x, ink.w, ink_area.x, ink_area.w);
        const int ink_y = into(y + ink.y, ink.h, ink_area.y, ink_area.h);
        // The ink may start inside the block, so its offset is taken off again to get the block's
        // corner.
        x = ink_x - ink.x;
        y = ink_y - ink.y;
        if (!copy(f, scale, text, look, block, 0, 0, x, y, bounds)) return nothing;
        return {ink_x, ink_y, ink.w, ink.h};
    }
}

bool TextPainter::copy(const SizedFont* f, int scale, const std::string& text, const TextLook& look,
                       const TextBlock* block, int wrap_width, int seen_height, int x, int y,
                       const SDL_Rect& bounds) {
    SDL_Rect outer{};
    SDL_RenderGetClipRect(renderer_, &outer);
    const bool was_clipped = SDL_RenderIsClipEnabled(renderer_);
    // With clipping off, the rectangle SDL reports is empty, so intersecting with it would hide
    // everything.
    const SDL_Rect inner = was_clipped ? intersect(outer, bounds) : bounds;
    // Leaves before the clip is changed, so there is nothing to restore.
    if (empty(inner)) return false;
    SDL_RenderSetClipRect(renderer_, &inner);
    // The caller's block outlives this second lookup: it was used in this frame, so the cache
    // neither evicts nor recolours it.
    if (look.greyed) {
        // The engraved look of disabled text: a white copy one pixel down and right.
        if (const TextBlock* hi =
                cache_.get(f, text, kWhite, -1, wrap_width, look.alignment, seen_height)) {
            cache_.draw(*hi, x + scale, y + scale);
        }
    }
    cache_.draw(*block, x, y);
    SDL_RenderSetClipRect(renderer_, was_clipped ? &outer : nullptr);
    return true;
}

}  // namespace zor
