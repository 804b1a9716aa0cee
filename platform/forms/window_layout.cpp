/*
 * Works out window scale, position and coordinate conversion in whole-number scales, without
 * touching a real window. WindowFit remembers the usable area and borders from its last fit, and
 * scale_for and position rely on them, so fit has to run first.
 */
#include "platform/forms/window_layout.h"

#include <algorithm>

#include "platform/forms/twips.h"

namespace zor {
// Intersects the two rectangles by their edges; when they do not overlap, the whole display is the
// answer.
Rect usable_area(const Rect& display, const Rect& usable) {
    const int left = std::max(display.x, usable.x), top = std::max(display.y, usable.y);
    const int right = std::min(display.x + display.w, usable.x + usable.w);
    const int bottom = std::min(display.y + display.h, usable.y + usable.h);
    if (right <= left || bottom <= top) return display;
    return {left, top, right - left, bottom - top};
}

// Steps down from the maximum until both directions fit. A 640 x 480 client with borders 28, 2, 2,
// 2 in 1920 x 1080 fails at 3, since 1920 + 4 is too wide, and settles at 2. Scale 1 is returned
// even if it does not fit.
int fitting_scale(Size client, const Rect& usable, const Borders& b, int max_scale) {
    int s = std::max(1, max_scale);
    while (s > 1 && (client.w * s + b.left + b.right > usable.w ||
                     client.h * s + b.top + b.bottom > usable.h))
        --s;
    return s;
}

PixelPoint window_position(PixelPoint wanted, Size window, const Rect& usable, const Borders& b) {
    const auto inside = [](int want, int size, int start, int length, int before, int after) {
        // The last start that keeps the far border inside. For an oversized window it falls before
        // the near edge, and the outer max then wins, keeping the title bar and left side visible.
        const int last = start + length - after - size;
        return std::max(start + before, std::min(want, last));
    };
    return {inside(wanted.x, window.w, usable.x, usable.w, b.left, b.right),
            inside(wanted.y, window.h, usable.y, usable.h, b.top, b.bottom)};
}

bool WindowFit::fit(const Rect& usable, const Borders& borders) {
    usable_ = usable;
    borders_ = borders;
    const int before = scale_;
    const int most = requested_ > 0 ? requested_ : kLargestAutoScale;
    scale_ = fitting_scale(largest_, usable_, borders_, most);
    return scale_ != before;
}

int WindowFit::scale_for(Size client) const {
    // Passing the run's scale as the maximum means a screen can get a smaller scale but not a
    // larger one.
    return fitting_scale(client, usable_, borders_, scale_);
}

PixelPoint WindowFit::position(PixelPoint wanted, Size window) const {
    return window_position(wanted, window, usable_, borders_);
}

Placement letterbox(int w, int h, int out_w, int out_h) {
    if (w <= 0 || h <= 0) return {1, 0, 0};
    // Integer division rounds down: 640 x 480 in 1920 x 1080 gives min(3, 2) = 2, with margins of
    // 320 and 60.
    const int scale = std::max(1, std::min(out_w / w, out_h / h));
    return {scale, (out_w - w * scale) / 2, (out_h - h * scale) / 2};
}

Placement window_placement(int w, int h, int windowed_scale, bool fullscreen, int out_w,
                           int out_h) {
    if (!fullscreen || w <= 0) return {std::max(1, windowed_scale), 0, 0};
    return letterbox(w, h, out_w, out_h);
}

TwipsPoint client_twips(const Placement& p, int window_x, int window_y) {
    return {twips_from_px(window_x - p.x, p.scale), twips_from_px(window_y - p.y, p.scale)};
}

PixelPoint client_pixel(const Placement& p, int window_x, int window_y) {
    return {(window_x - p.x) / p.scale, (window_y - p.y) / p.scale};
}

}  // namespace zor
