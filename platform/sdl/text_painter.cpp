#include "platform/sdl/text_painter.h"

#include <algorithm>

#include "platform/sdl/draw_primitives.h"

namespace zor {

TextPainter::TextPainter(SDL_Renderer* renderer, FontLibrary& fonts, bool recolour)
    : renderer_(renderer), fonts_(fonts), cache_(renderer, recolour) {}

const TextBlock* TextPainter::block(const Font& font, int scale, const std::string& text,
                                    const TextLook& look, int area_width) {
    // A wrap width of 0 means no wrapping, so an area without width asks for 1 instead.
    return cache_.get(fonts_.get(font, scale), text, look.color, look.background,
                      look.wrap ? std::max(1, area_width) : 0, look.alignment);
}

SDL_Rect TextPainter::draw(const Font& font, int scale, const std::string& text,
                           const TextLook& look, const SDL_Rect& area, const SDL_Rect& bounds) {
    const SDL_Rect nothing{area.x, area.y, 0, 0};
    if (text.empty()) return nothing;
    const SizedFont* f = fonts_.get(font, scale);
    const int wrap_width = look.wrap ? std::max(1, area.w) : 0;
    // The two copies of greyed text overlap, so they are blended.
    const Color background = look.greyed ? -1 : look.background;
    // Left-aligned text set from the top shows only its lines above the bounds' bottom, so a
    // long text costs only what can be seen of it.
    const int seen_height = look.alignment == Alignment::Left && !look.centre_vertically
                                ? std::max(1, bounds.y + bounds.h - area.y)
                                : 0;
    const TextBlock* block = cache_.get(f, text, look.greyed ? kShadow : look.color, background,
                                        wrap_width, look.alignment, seen_height);
    if (!block) return nothing;
    int x = area.x;
    if (look.alignment == Alignment::Center) x += (area.w - block->w) / 2;
    if (look.alignment == Alignment::Right) x += area.w - block->w;
    const int y = look.centre_vertically ? area.y + (area.h - block->h) / 2 : area.y;
    const SDL_Rect dst{x, y, block->w, block->h};
    SDL_Texture* texture = block->texture;

    SDL_Rect outer{};
    SDL_RenderGetClipRect(renderer_, &outer);
    const bool was_clipped = SDL_RenderIsClipEnabled(renderer_);
    const SDL_Rect inner = was_clipped ? intersect(outer, bounds) : bounds;
    if (empty(inner)) return nothing;
    SDL_RenderSetClipRect(renderer_, &inner);
    if (look.greyed) {
        // The engraved look of disabled text: a white copy one pixel down and right.
        if (const TextBlock* hi =
                cache_.get(f, text, kWhite, -1, wrap_width, look.alignment, seen_height, true)) {
            const SDL_Rect lower{x + scale, y + scale, hi->w, hi->h};
            SDL_RenderCopy(renderer_, hi->texture, nullptr, &lower);
        }
    }
    SDL_RenderCopy(renderer_, texture, nullptr, &dst);
    SDL_RenderSetClipRect(renderer_, was_clipped ? &outer : nullptr);
    return dst;
}

}  // namespace zor
