// Where a screen lands in the window: the integer scale and the letterbox.
#pragma once

namespace zor {

struct Placement {
    int scale;
    int x, y;  // top-left corner of the client area in the window, pixels
};

// The largest scale, at most max_scale and at least 1, at which a client area of w x h pixels
// and the window's decorations fit the usable desktop.
int fitting_scale(int w, int h, int usable_w, int usable_h, int max_scale = 4);

// The client area centred in an output of out_w x out_h at the largest integer scale that fits.
Placement letterbox(int w, int h, int out_w, int out_h);

}  // namespace zor
