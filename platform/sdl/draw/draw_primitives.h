// The small drawing steps every widget is made of: filled rectangles, 3D edges, dotted focus
// rings and pixel art, in the pixels of the final scale.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/forms/color.h"

namespace zor {

inline constexpr Color kBlack = RGB(0, 0, 0);
inline constexpr Color kWhite = RGB(255, 255, 255);
inline constexpr Color kShadow = RGB(128, 128, 128);
inline constexpr Color kLight = RGB(192, 192, 192);
inline constexpr Color kFace = RGB(192, 192, 192);
inline constexpr Color kNavy = RGB(0, 0, 128);

// Pixels from twips, clamped so absurd positions cannot overflow an int.
int floor_px(double twips, int scale);
int ceil_px(double twips, int scale);

bool empty(const SDL_Rect& r);
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b);
SDL_Rect inset(const SDL_Rect& r, int d);

void set_colour(SDL_Renderer* r, Color c);
void fill_rects(SDL_Renderer* r, const std::vector<SDL_Rect>& rects);
void fill(SDL_Renderer* r, const SDL_Rect& rect, Color c);
// One ring of a 3D edge, `u` pixels thick: the top-left colour owns the shared corners.
void edge(SDL_Renderer* r, const SDL_Rect& rect, int u, Color top_left, Color bottom_right);
void frame(SDL_Renderer* r, const SDL_Rect& rect, int u, Color c);
// A dot that would come within one pixel of the scale of `keep_clear` is left out, so that a
// ring too tight for its caption breaks round the glyphs instead of touching them.
void dotted(SDL_Renderer* r, const SDL_Rect& rect, int u, Color c, const SDL_Rect& keep_clear = {});
// Small pixel art for the widgets: each 'X' a u x u square.
void draw_bitmap(SDL_Renderer* r, const char* const* rows, int count, int x, int y, int u,
                 Color colour);

// Puts the renderer's clip back as the caller had it.
class ClipGuard {
public:
    explicit ClipGuard(SDL_Renderer* r) : renderer_(r), enabled_(SDL_RenderIsClipEnabled(r)) {
        SDL_RenderGetClipRect(r, &rect_);
    }
    ~ClipGuard() { SDL_RenderSetClipRect(renderer_, enabled_ ? &rect_ : nullptr); }
    // What the caller had clipped to, so nothing is drawn outside it.
    SDL_Rect within(const SDL_Rect& r) const { return enabled_ ? intersect(r, rect_) : r; }
    ClipGuard(const ClipGuard&) = delete;
    ClipGuard& operator=(const ClipGuard&) = delete;

private:
    SDL_Renderer* renderer_;
    bool enabled_;
    SDL_Rect rect_{};
};

}  // namespace zor
