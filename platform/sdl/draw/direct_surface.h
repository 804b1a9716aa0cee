// The surface a software renderer draws into, reached directly for the two things it does
// slowly there: filling the background and copying pictures and texts.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/forms/color.h"

namespace zor {

class DirectSurface {
public:
    explicit DirectSurface(SDL_Renderer* renderer);

    // The surface of a renderer made by SDL_CreateSoftwareRenderer; a window's renderer
    // finds its own.
    void draw_into(SDL_Surface* target) { target_ = target; }
    // false leaves all drawing to the renderer, for comparing the two.
    void enable(bool on) { enabled_ = on; }
    // Whether fill and copy can draw now: the renderer is software, draws where this can
    // reach, unscaled and unmoved.
    bool available() const;
    // Both draw as the renderer would, within its clip, after what it has queued so far.
    void fill(const SDL_Rect& rect, Color colour);
    void copy(SDL_Surface* sprite, const SDL_Rect& dst);
    // Only the `part` of the sprite, at dst.
    void copy(SDL_Surface* sprite, const SDL_Rect& part, const SDL_Rect& dst);
    // An opaque picture of `w` x `h` ARGB words scaled nearest-neighbour into dst, as a copy
    // of it scaled beforehand would come out; false (nothing drawn) where the surface's pixels
    // are not 0x??RRGGBB words.
    bool copy_scaled(const uint32_t* argb, int w, int h, const SDL_Rect& dst);
    // The format an opaque picture copies into the surface from fastest, row by row: the
    // surface's own where its pixels are 0x??RRGGBB words, else ARGB8888.
    Uint32 opaque_format() const;

private:
    SDL_Surface* surface() const;
    // The renderer's queue run, and where it may draw on `target`.
    SDL_Rect begin(SDL_Surface* target);

    SDL_Renderer* renderer_;
    bool software_ = false;
    bool enabled_ = true;
    SDL_Surface* target_ = nullptr;
};

}  // namespace zor
