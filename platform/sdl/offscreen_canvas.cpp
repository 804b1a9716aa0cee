/*
 * Builds a chain in which each link needs the one before: a memory surface, a software renderer
 * drawing into it, then fonts and a form renderer. Both draw calls share one damage tracker, and
 * pixels() copies the surface out afterwards.
 */
#include "platform/sdl/offscreen_canvas.h"

#include <SDL.h>

#include <cstring>

#include "platform/sdl/damage_tracker.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_renderer.h"

namespace zor {

struct OffscreenCanvas::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<FormRenderer> view;
    DamageTracker damage;
};

OffscreenCanvas::OffscreenCanvas(int width_px, int height_px, bool recolour_text)
    : impl_(std::make_unique<Impl>()) {
    impl_->surface =
        SDL_CreateRGBSurfaceWithFormat(0, width_px, height_px, 32, SDL_PIXELFORMAT_ARGB8888);
    // An early return leaves the view null, which is what ok() tests; the draw calls then do
    // nothing.
    if (!impl_->surface) return;
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->renderer) return;
    impl_->fonts = std::make_unique<FontLibrary>();
    impl_->view = std::make_unique<FormRenderer>(impl_->renderer, *impl_->fonts, recolour_text);
}

OffscreenCanvas::~OffscreenCanvas() {
    // Teardown runs against the order of construction: the view refers to the fonts and the
    // renderer, and the renderer draws into the surface. The null checks cover a construction that
    // stopped halfway.
    impl_->view.reset();
    impl_->fonts.reset();
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->surface) SDL_FreeSurface(impl_->surface);
}

bool OffscreenCanvas::ok() const {
    return impl_->view != nullptr;
}

void OffscreenCanvas::draw(const Form& form, int scale) {
    if (!ok()) return;
    draw_form_changes(impl_->renderer, *impl_->view, impl_->damage, form, scale, 0, 0, true);
    // SDL may batch drawing commands; presenting carries them out, so the surface holds the
    // finished picture before pixels() reads it.
    SDL_RenderPresent(impl_->renderer);
}

void OffscreenCanvas::draw_changes(const Form& form, int scale) {
    if (!ok()) return;
    // The final false limits the work to what the tracker finds changed, where draw() passes true.
    draw_form_changes(impl_->renderer, *impl_->view, impl_->damage, form, scale, 0, 0, false);
    SDL_RenderPresent(impl_->renderer);
}

size_t OffscreenCanvas::text_cache_bytes() const {
    return ok() ? impl_->view->text_cache_bytes() : 0;
}

size_t OffscreenCanvas::text_cache_bound() {
    return TextCache::kMaxBytes;
}

std::vector<uint32_t> OffscreenCanvas::pixels() const {
    std::vector<uint32_t> out;
    const SDL_Surface* s = impl_->surface;
    if (!s) return out;
    out.resize(static_cast<size_t>(s->w) * s->h);
    // Copied row by row because the surface's pitch may exceed width times 4 bytes, while the
    // result has no padding. Without a surface the result is empty.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * s->w,
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    return out;
}

}  // namespace zor
