#include "platform/forms/window_layout.h"

#include <algorithm>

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

}  // namespace zor
