#include "platform/sdl/window/presenter.h"

#include <cstring>

namespace zor {

Presenter::Presenter(SDL_Window* window) : window_(window) {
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

}  // namespace zor
