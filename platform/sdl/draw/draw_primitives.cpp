/*
 * Converts twips to clamped pixels and builds widget decoration out of solid rectangles. Single
 * rectangles go through fill, while dotted and draw_bitmap gather a list, set the colour once and
 * hand the list to fill_rects. The renderer's draw colour is left changed afterwards, and the two
 * static lists mean dotted and draw_bitmap must not run on two threads at once.
 */
#include "platform/sdl/draw/draw_primitives.h"

#include <algorithm>

#include "platform/forms/twips.h"

namespace zor {

// Clamped before the cast, since converting a double outside int's range is undefined; negative
// positions are kept.
int floor_px(double twips, int scale) {
    const double v = px_floor(twips, scale);
    return static_cast<int>(std::clamp(v, -1e8, 1e8));
}

int ceil_px(double twips, int scale) {
    const double v = px_ceil(twips, scale);
    return static_cast<int>(std::clamp(v, 0.0, 1e6));
}

bool empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

// Without overlap the result keeps a's corner but has zero size, so empty() holds for it.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) return {a.x, a.y, 0, 0};
    return out;
}

SDL_Rect inset(const SDL_Rect& r, int d) {
    return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d};
}

void set_colour(SDL_Renderer* r, Color c) {
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(red_of(c)), static_cast<Uint8>(green_of(c)),
                           static_cast<Uint8>(blue_of(c)), 255);
}

// SDL_RenderFillRects copies its list as float rectangles, on the stack only below 128 bytes
// (SDL_small_alloc), so longer lists go in batches of 7 and a frame allocates nothing.
void fill_rects(SDL_Renderer* r, const std::vector<SDL_Rect>& rects) {
    // Seven rectangles of four floats take 112 bytes; an eighth would reach 128.
    constexpr size_t kOnStack = 7;
    for (size_t at = 0; at < rects.size(); at += kOnStack)
        SDL_RenderFillRects(r, rects.data() + at,
                            static_cast<int>(std::min(kOnStack, rects.size() - at)));
}

void fill(SDL_Renderer* r, const SDL_Rect& rect, Color c) {
    if (empty(rect)) return;
    set_colour(r, c);
    SDL_RenderFillRect(r, &rect);
}

// The first two strips stop u short, so the top-right and bottom-left squares take bottom_right:
// at 10 x 10 with u = 1, the top strip covers columns 0 to 8 and the right strip all of column 9.
void edge(SDL_Renderer* r, const SDL_Rect& rect, int u, Color top_left, Color bottom_right) {
    if (empty(rect)) return;
    fill(r, {rect.x, rect.y, rect.w - u, u}, top_left);
    fill(r, {rect.x, rect.y, u, rect.h - u}, top_left);
    fill(r, {rect.x, rect.y + rect.h - u, rect.w, u}, bottom_right);
    fill(r, {rect.x + rect.w - u, rect.y, u, rect.h}, bottom_right);
}

void frame(SDL_Renderer* r, const SDL_Rect& rect, int u, Color c) {
    edge(r, rect, u, c, c);
}

void dotted(SDL_Renderer* r, const SDL_Rect& rect, int u, Color c, const SDL_Rect& keep_clear) {
    if (empty(rect)) return;
    static std::vector<SDL_Rect> dots;  // kept, so that a frame allocates nothing
    dots.clear();
    // A negative inset grows the rectangle by u on each side. An empty one must stay as it is:
    // grown by 1, {0, 0, 0, 0} would become {-1, -1, 2, 2} and swallow dots near the origin.
    const SDL_Rect clear = empty(keep_clear) ? keep_clear : inset(keep_clear, -u);
    const auto dot = [&](int x, int y) {
        const SDL_Rect d{x, y, u, u};
        if (empty(clear) || empty(intersect(d, clear))) dots.push_back(d);
    };
    // Steps of 2 * u leave gaps as wide as the dots, so u must be at least 1 for the loops to end.
    for (int x = rect.x; x < rect.x + rect.w; x += 2 * u) {
        dot(x, rect.y);
        dot(x, rect.y + rect.h - u);
    }
    for (int y = rect.y; y < rect.y + rect.h; y += 2 * u) {
        dot(rect.x, y);
        dot(rect.x + rect.w - u, y);
    }
    set_colour(r, c);
    fill_rects(r, dots);
}

void draw_bitmap(SDL_Renderer* r, const char* const* rows, int count, int x, int y, int u,
                 Color colour) {
    static std::vector<SDL_Rect> cells;  // kept, so that a frame allocates nothing
    cells.clear();
    for (int row = 0; row < count; ++row)
        for (int col = 0; rows[row][col]; ++col)
            if (rows[row][col] == 'X') cells.push_back({x + col * u, y + row * u, u, u});
    set_colour(r, colour);
    fill_rects(r, cells);
}

}  // namespace zor
