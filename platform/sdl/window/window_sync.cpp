/*
 * Carries a form's caption, size, place and icon over to the SDL window, calling SDL only where a
 * value differs from the one last applied. That memory of applied values is shared by all the
 * methods: placed fills it for a window just made, moved_by_hand and set_fullscreen adjust it, and
 * follow compares the form with it. The first follow shows the window, once title, size, place and
 * icon are set.
 */
#include "platform/sdl/window/window_sync.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/form.h"
#include "platform/forms/picture.h"
#include "platform/forms/twips.h"
#include "platform/forms/window_layout.h"
#include "platform/sdl/window/map_watch.h"
#include "platform/sdl/window/window_title.h"

namespace zor {

WindowSync::~WindowSync() {
    if (icon_) SDL_FreeSurface(icon_);
}

void WindowSync::follow(const Form& form, int w, int h, int scale, bool fullscreen,
                        const WindowFit& fit) {
    // The serial is compared as well as the address, since a new form can be allocated where a
    // destroyed one stood.
    if (&form != shown_form_ || form.serial() != shown_serial_) {
        shown_form_ = &form;
        shown_serial_ = form.serial();
        applied_w_ = applied_h_ = -1;
        // NAN compares unequal to every number, so the place test below is sure to pass.
        applied_left_ = applied_top_ = NAN;
        applied_icon_ = 0;
    }
    if (form.Caption != applied_caption_) {
        applied_caption_ = form.Caption;
        set_window_title(window_, applied_caption_);
    }
    bool resized = false;
    if (w != applied_w_ || h != applied_h_ || scale != applied_scale_) {
        applied_w_ = w;
        applied_h_ = h;
        applied_scale_ = scale;
        int now_w = 0, now_h = 0;
        SDL_GetWindowSize(window_, &now_w, &now_h);
        resized = true;
        // A 320 by 240 form at scale 2 wants 640 by 480; a window already that size is not asked
        // again.
        if (!fullscreen && (now_w != w * scale || now_h != h * scale))
            SDL_SetWindowSize(window_, w * scale, h * scale);
    }
    if (!fullscreen && (resized || form.Left != applied_left_ || form.Top != applied_top_)) {
        applied_left_ = form.Left;
        applied_top_ = form.Top;
        PixelPoint at = fit.position(
            {static_cast<int>(px_exact(form.Left)), static_cast<int>(px_exact(form.Top))},
            {w * scale, h * scale});
        // Until SDL knows the decorations it places the frame, not the client area.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 ||
            (top | left | bottom | right) == 0) {
            // For a client area wanted at x 100 with a left border of 4, the frame goes to 96.
            at.x -= fit.borders().left;
            at.y -= fit.borders().top;
        }
        SDL_SetWindowPosition(window_, at.x, at.y);
    }
    const uint64_t icon_id = form.icon ? form.icon->id : 0;
    if (icon_id != applied_icon_) {
        applied_icon_ = icon_id;
        set_icon(form.icon.get());
    }
    if (!visible_) {
        visible_ = true;
        if (fullscreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        // Made before the show and destroyed at the end of this block, so it lives through the
        // whole call.
        const MapWatch watch;
        SDL_ShowWindow(window_);
    }
}

void WindowSync::placed(const Form& form, int w, int h, int scale) {
    shown_form_ = &form;
    shown_serial_ = form.serial();
    applied_w_ = w;
    applied_h_ = h;
    applied_scale_ = scale;
    applied_left_ = form.Left;
    applied_top_ = form.Top;
}

void WindowSync::set_fullscreen(bool on, int w, int h, int scale) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!on) {
        // The window manager may bring back a place of its own: the size and the place that
        // keeps it whole are applied again.
        SDL_SetWindowSize(window_, w * scale, h * scale);
        // While fullscreen, follow records a new size as applied without resizing the window;
        // forgetting it makes the next follow compare with the real size.
        reapply();
    }
}

// Kept in twips because follow tests for exact equality: the window is left alone only if the
// form's Left and Top hold these same values.
void WindowSync::moved_by_hand(int x, int y) {
    applied_left_ = twips_from_px(x);
    applied_top_ = twips_from_px(y);
}

void WindowSync::set_icon(const Picture* p) {
    if (icon_) SDL_FreeSurface(icon_);
    icon_ = nullptr;
    if (!p) return;
    icon_ = SDL_CreateRGBSurfaceWithFormat(0, p->width, p->height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon_) return;
    for (int y = 0; y < p->height; ++y)
        std::copy(
            p->argb.begin() + static_cast<long>(y) * p->width,
            p->argb.begin() + static_cast<long>(y + 1) * p->width,
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon_->pixels) + y * icon_->pitch));
    SDL_SetWindowIcon(window_, icon_);
}

}  // namespace zor
