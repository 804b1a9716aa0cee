#include "platform/forms/window_layout.h"

#include <algorithm>

#include "platform/forms/twips.h"

namespace zor {
namespace {
// Room the window manager's title bar and frame take.
constexpr int kDecorationWidth = 16;
constexpr int kDecorationHeight = 40;
}  // namespace

int fitting_scale(int w, int h, int usable_w, int usable_h, int max_scale) {
    int s = std::max(1, max_scale);
    while (s > 1 && (w * s + kDecorationWidth > usable_w || h * s + kDecorationHeight > usable_h))
        --s;
    return s;
}

Placement letterbox(int w, int h, int out_w, int out_h) {
    if (w <= 0 || h <= 0) return {1, 0, 0};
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
