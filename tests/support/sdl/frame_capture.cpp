/*
 * Draws frames through the desktop's FramePresenter into a surface in memory, so no window is
 * needed. The constructor builds surface, renderer and presenter in turn, each only if the one
 * before was made. Without a presenter, drawing does nothing and a box layout comes back empty.
 */
#include "tests/support/sdl/frame_capture.h"

#include <SDL.h>

#include "platform/sdl/draw/frame_presenter.h"
#include "platform/sdl/text/sdl_fonts.h"

namespace zor::testing {

struct FrameCapture::Parts {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    FontLibrary fonts;
    std::unique_ptr<FramePresenter> presenter;
};

FrameCapture::FrameCapture(int w, int h) : parts_(std::make_unique<Parts>()) {
    parts_->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (parts_->surface) parts_->renderer = SDL_CreateSoftwareRenderer(parts_->surface);
    if (parts_->renderer)
        parts_->presenter = std::make_unique<FramePresenter>(parts_->renderer, parts_->fonts);
}

FrameCapture::~FrameCapture() {
    // Taken down in reverse order of building: the presenter was given the renderer, and the
    // renderer draws into the surface. The fonts go later, with Parts itself.
    parts_->presenter.reset();
    if (parts_->renderer) SDL_DestroyRenderer(parts_->renderer);
    if (parts_->surface) SDL_FreeSurface(parts_->surface);
}

MessageBoxButtonPlaces FrameCapture::lay_out_box(const MessageBoxRequest& request, int w, int h) {
    return parts_->presenter ? parts_->presenter->lay_out_box(request, w, h)
                             : MessageBoxButtonPlaces{};
}

void FrameCapture::present(const CoreStep& step, Form* form, bool whole) {
    if (parts_->presenter) parts_->presenter->present(step, form, whole);
}

std::vector<uint32_t> FrameCapture::pixels() const {
    std::vector<uint32_t> out;
    const SDL_Surface* s = parts_->surface;
    if (!s) return out;
    for (int y = 0; y < s->h; ++y) {
        // Rows are pitch bytes apart, which may be more than w * 4, so the step is made in bytes
        // and any padding is left out.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

}  // namespace zor::testing
