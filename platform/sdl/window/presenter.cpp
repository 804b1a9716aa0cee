#include "platform/sdl/window/presenter.h"

#include <cstring>
#include <utility>

namespace zor {

Presenter::Presenter(SDL_Window* window, PixelPut put) : window_(window), put_(std::move(put)) {
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return;
    // Only the software renderer draws into the window surface that the parts are sent from.
    SDL_RendererInfo info{};
    parts_work_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                  std::strcmp(info.name, "software") == 0;
}

Presenter::~Presenter() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

void Presenter::present(bool everything, const std::vector<SDL_Rect>& changed) {
    if (put_ && parts_work_ && put_parts(everything, changed)) return;
    if (!everything && parts_work_) {
        if (changed.empty()) return;  // drawn again as it was: the display has it already
        // The renderer's queued drawing reaches the surface before the surface goes out.
        if (SDL_RenderFlush(renderer_) == 0 &&
            SDL_UpdateWindowSurfaceRects(window_, changed.data(),
                                         static_cast<int>(changed.size())) == 0) {
            ++partial_;
            return;
        }
        // A surface made invalid by a new size, for one: the whole path copes with that.
    }
    SDL_RenderPresent(renderer_);
    ++whole_;
}

bool Presenter::put_parts(bool everything, const std::vector<SDL_Rect>& changed) {
    if (SDL_RenderFlush(renderer_) != 0) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->format->format != SDL_PIXELFORMAT_BGR888) return false;
    // A new surface (a new size) holds nothing the display has.
    everything |= surface->pixels != put_pixels_ || surface->w != put_w_ || surface->h != put_h_;
    put_pixels_ = surface->pixels;
    put_w_ = surface->w;
    put_h_ = surface->h;
    put_rects_.clear();
    if (everything) {
        put_rects_.push_back({0, 0, surface->w, surface->h});
    } else {
        const SDL_Rect all{0, 0, surface->w, surface->h};
        for (const SDL_Rect& r : changed) {
            SDL_Rect in;
            if (SDL_IntersectRect(&r, &all, &in)) put_rects_.push_back({in.x, in.y, in.w, in.h});
        }
        if (put_rects_.empty()) return true;  // nothing changed: the display is left alone
    }
    put_(static_cast<const uint32_t*>(surface->pixels), surface->pitch, surface->w, surface->h,
         put_rects_);
    ++(everything ? whole_ : partial_);
    return true;
}

}  // namespace zor
