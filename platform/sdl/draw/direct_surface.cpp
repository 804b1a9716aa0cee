/*
 * Writes fills and pictures straight into the pixels of the software renderer's surface instead of
 * queueing them with SDL's renderer. `available` has to hold before any drawing call, since those
 * take the surface and its four-byte pixels for granted. Whatever draws goes through `begin`
 * first, which flushes the renderer's queue and yields the clip that limits the writing.
 */
#include "platform/sdl/draw/direct_surface.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zor {

DirectSurface::DirectSurface(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SDL_Surface* DirectSurface::surface() const {
    if (target_) return target_;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

bool DirectSurface::available() const {
    if (!software_ || !enabled_) return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    // Drawing uses raw surface coordinates, so a scale or viewport offset would put it in the
    // wrong place.
    if (sx != 1 || sy != 1 || viewport.x != 0 || viewport.y != 0) return false;
    const SDL_Surface* s = surface();
    return s && s->pixels && s->format->BytesPerPixel == 4;
}

SDL_Rect DirectSurface::begin(SDL_Surface* target) {
    // Commands queued earlier must reach the surface first, or they would later paint over what is
    // written here.
    SDL_RenderFlush(renderer_);
    const SDL_Rect whole{0, 0, target->w, target->h};
    SDL_Rect clip = whole;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_RenderGetClipRect(renderer_, &clip);
        // No overlap becomes an empty clip, with which the drawing calls write nothing.
        if (!SDL_IntersectRect(&clip, &whole, &clip)) clip = {0, 0, 0, 0};
    }
    return clip;
}

void DirectSurface::fill(const SDL_Rect& rect, Color colour) {
    SDL_Surface* target = surface();
    SDL_Rect area{};
    const SDL_Rect clip = begin(target);
    if (!SDL_IntersectRect(&clip, &rect, &area)) return;
    const uint32_t pixel =
        SDL_MapRGBA(target->format, static_cast<Uint8>(red_of(colour)),
                    static_cast<Uint8>(green_of(colour)), static_cast<Uint8>(blue_of(colour)), 255);
    // SDL's own fill streams past the cache; the rows of a changed part are read again at
    // once, by the pictures drawn over them and by the display.
    const auto row = [target, &area](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                           static_cast<size_t>(y) * target->pitch) +
               area.x;
    };
    // The intersection is not empty, so there is a first row to fill and copy down; `pitch` counts
    // bytes, hence the byte pointer in `row`.
    uint32_t* first = row(area.y);
    std::fill_n(first, area.w, pixel);
    for (int y = area.y + 1; y < area.y + area.h; ++y)
        std::memcpy(row(y), first, static_cast<size_t>(area.w) * 4);
}

bool DirectSurface::copy_scaled(const uint32_t* argb, int w, int h, const SDL_Rect& dst) {
    SDL_Surface* target = surface();
    const Uint32 format = target->format->format;
    // False means nothing was drawn and the caller needs another way; a picture wholly clipped
    // away counts as drawn.
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_Rect area{};
    const SDL_Rect clip = begin(target);
    if (!SDL_IntersectRect(&clip, &dst, &area)) return true;
    // Each destination pixel samples the source at its centre.
    thread_local std::vector<int> column;
    // The same columns serve every row, so they are worked out once. Two source pixels over four
    // give 0, 0, 1, 1: for x = 2, (2*2+1)*2/8 = 1. The index stays below `w`, as `area` lies
    // within `dst`.
    column.resize(static_cast<size_t>(area.w));
    for (int x = 0; x < area.w; ++x)
        column[static_cast<size_t>(x)] =
            static_cast<int>((2 * static_cast<int64_t>(area.x - dst.x + x) + 1) * w /
                             (2 * static_cast<int64_t>(dst.w)));
    for (int y = area.y; y < area.y + area.h; ++y) {
        const int sy = static_cast<int>((2 * static_cast<int64_t>(y - dst.y) + 1) * h /
                                        (2 * static_cast<int64_t>(dst.h)));
        const uint32_t* src = argb + static_cast<size_t>(sy) * static_cast<size_t>(w);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                static_cast<size_t>(y) * target->pitch) +
                    area.x;
        for (int x = 0; x < area.w; ++x) out[x] = src[column[static_cast<size_t>(x)]];
    }
    return true;
}

Uint32 DirectSurface::opaque_format() const {
    const SDL_Surface* s = surface();
    if (s && s->format->format == SDL_PIXELFORMAT_RGB888) return SDL_PIXELFORMAT_RGB888;
    return SDL_PIXELFORMAT_ARGB8888;
}

void DirectSurface::copy(SDL_Surface* sprite, const SDL_Rect& dst) {
    SDL_Surface* target = surface();
    SDL_Rect clip = begin(target);
    // The blit writes the clipped rectangle back into `at`, hence the copy. Only the position of
    // `dst` matters: nothing is scaled.
    SDL_Rect at = dst;
    SDL_SetClipRect(target, &clip);
    SDL_BlitSurface(sprite, nullptr, target, &at);
}

void DirectSurface::copy(SDL_Surface* sprite, const SDL_Rect& part, const SDL_Rect& dst) {
    SDL_Surface* target = surface();
    SDL_Rect clip = begin(target);
    SDL_Rect from = part;
    SDL_Rect at = dst;
    SDL_SetClipRect(target, &clip);
    SDL_BlitSurface(sprite, &from, target, &at);
}

}  // namespace zor
