/*
 * Draws a form through SDL's software renderer into a plain surface or a hidden window's, and
 * hands the pixels back as words. The constructor acquires its resources in order and returns at
 * the first failure, which leaves the view null; ok() reports that and drawing then does nothing.
 * Each frame is drawn, presented, and, once keep_shown has been called, copied into a second
 * surface that stands for the display.
 */
#include "platform/sdl/draw/offscreen_canvas.h"

#include <SDL.h>

#include <cstring>

#include "platform/forms/appearance_hash.h"
#include "platform/sdl/draw/damage_tracker.h"
#include "platform/sdl/draw/sdl_renderer.h"
#include "platform/sdl/text/sdl_fonts.h"

namespace zor {

namespace {

// Copied row by row because a surface's pitch may exceed its width in bytes; the pixels must be 4
// bytes each. A null surface gives an empty list.
std::vector<uint32_t> words_of(const SDL_Surface* s) {
    std::vector<uint32_t> out;
    if (!s) return out;
    out.resize(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * s->w,
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    return out;
}

}  // namespace

struct OffscreenCanvas::Impl {
    // Owned by the window when there is one, otherwise by this struct.
    SDL_Surface* surface = nullptr;
    // Null until keep_shown, which makes draw_frame skip the copying.
    SDL_Surface* shown = nullptr;
    std::vector<SDL_Rect> changed;
    SDL_Renderer* renderer = nullptr;
    SDL_Window* window = nullptr;
    SDL_Surface* direct = nullptr;  // what the view draws straight into, if anything
    // Set once video has been initialised, so the destructor quits it only then.
    bool video = false;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<FormRenderer> view;
    DamageTracker damage;
    FormLook look;
};

OffscreenCanvas::OffscreenCanvas(int width_px, int height_px, bool recolour_text,
                                 bool renderer_only, bool in_window)
    : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    if (in_window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        m.video = true;
        m.window = SDL_CreateWindow("canvas", 0, 0, width_px, height_px, SDL_WINDOW_HIDDEN);
        if (!m.window) return;
        m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
        m.surface = m.renderer ? SDL_GetWindowSurface(m.window) : nullptr;
        if (!m.surface) return;
    } else {
        m.surface =
            SDL_CreateRGBSurfaceWithFormat(0, width_px, height_px, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!m.surface) return;
        // Makes blits from this surface replace the target's pixels, alpha included, instead of
        // blending over them.
        SDL_SetSurfaceBlendMode(m.surface, SDL_BLENDMODE_NONE);
        m.renderer = SDL_CreateSoftwareRenderer(m.surface);
        if (!m.renderer) return;
        if (!renderer_only) m.direct = m.surface;
    }
    // Made before the view, which keeps using it; the view comes last, so its presence proves that
    // everything before it succeeded.
    m.fonts = std::make_unique<FontLibrary>();
    m.view = std::make_unique<FormRenderer>(m.renderer, *m.fonts, recolour_text);
    if (renderer_only) m.view->draw_straight(false);
    m.view->draw_into(m.direct);
}

OffscreenCanvas::~OffscreenCanvas() {
    Impl& m = *impl_;
    // Teardown runs against the order of creation: the view's textures belong to the renderer, and
    // the renderer draws into the surface, so each user goes before what it uses. Members may be
    // null after a failed construction.
    m.view.reset();
    m.fonts.reset();
    if (m.renderer) SDL_DestroyRenderer(m.renderer);
    if (m.window)
        SDL_DestroyWindow(m.window);  // and its surface
    else if (m.surface)
        SDL_FreeSurface(m.surface);
    if (m.shown) SDL_FreeSurface(m.shown);
    if (m.video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool OffscreenCanvas::ok() const {
    return impl_->view != nullptr;
}

void OffscreenCanvas::draw(const Form& form, int scale) {
    draw_frame(form, scale, true);
}

void OffscreenCanvas::draw_changes(const Form& form, int scale) {
    draw_frame(form, scale, false);
}

void OffscreenCanvas::draw_frame(const Form& form, int scale, bool whole) {
    if (!ok()) return;
    Impl& m = *impl_;
    take_look(form, m.look);
    // False means the whole frame must be taken as changed, so the list of rectangles is used only
    // when this is true.
    const bool parts = draw_form_changes(m.renderer, *m.view, m.damage, form, m.look, scale, 0, 0,
                                         whole, m.changed);
    // Runs the renderer's queued commands, so it has to come before the surface is copied.
    SDL_RenderPresent(m.renderer);
    if (!m.shown) return;
    if (!parts) {
        SDL_BlitSurface(m.surface, nullptr, m.shown, nullptr);
        return;
    }
    for (const SDL_Rect& r : m.changed) {
        // SDL writes the clipped rectangle back into its destination argument, so a copy is passed
        // and the list stays intact.
        SDL_Rect to = r;
        SDL_BlitSurface(m.surface, &r, m.shown, &to);
    }
}

uint64_t OffscreenCanvas::text_recolours() const {
    // Zero when construction failed, as there is no view to ask.
    return ok() ? impl_->view->text_recolours() : 0;
}

size_t OffscreenCanvas::text_cache_bytes() const {
    return ok() ? impl_->view->text_cache_bytes() : 0;
}

size_t OffscreenCanvas::text_cache_bound() {
    return TextCache::kMaxBytes;
}

std::vector<uint32_t> OffscreenCanvas::pixels() const {
    return words_of(impl_->surface);
}

// A second call changes nothing, and neither does one without a surface.
void OffscreenCanvas::keep_shown() {
    if (!impl_->surface || impl_->shown) return;
    impl_->shown = SDL_CreateRGBSurfaceWithFormat(0, impl_->surface->w, impl_->surface->h, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
    // Nothing was sent yet: the display starts with what is drawn now.
    if (impl_->shown) SDL_BlitSurface(impl_->surface, nullptr, impl_->shown, nullptr);
}

// Empty until keep_shown has succeeded.
std::vector<uint32_t> OffscreenCanvas::shown_pixels() const {
    return words_of(impl_->shown);
}

}  // namespace zor
