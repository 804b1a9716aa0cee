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

// Where a client area of w x h pixels lands in a window whose output is out_w x out_h: at the
// window's own scale in its top-left corner, or letterboxed when fullscreen.
Placement window_placement(int w, int h, int windowed_scale, bool fullscreen, int out_w, int out_h);

// A point of the window, in pixels, on the client area: twips for the forms.
struct TwipsPoint {
    float x, y;
};
TwipsPoint client_twips(const Placement& p, int window_x, int window_y);
// The same point in client pixels at scale 1, as message boxes are laid out.
struct PixelPoint {
    int x, y;
};
PixelPoint client_pixel(const Placement& p, int window_x, int window_y);

}  // namespace zor
