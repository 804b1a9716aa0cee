// Where a screen lands in the window: the integer scale and the letterbox.
#pragma once

namespace zor {

struct Placement {
    int scale;
    int x, y;  // top-left corner of the client area in the window, pixels
};

// A point in pixels: on the desktop, or in a client area at scale 1.
struct PixelPoint {
    int x, y;
};
struct Size {
    int w = 0, h = 0;
};
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};
// What the window manager puts around the client area: title bar, frame.
struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// Until the window manager tells its own: a title bar and a thin frame.
inline constexpr Borders kEstimatedBorders{28, 2, 2, 2};
inline constexpr int kLargestAutoScale = 4;

// Where windows may go: the display less its panels, or the whole display when the usable area
// is unknown or makes no sense.
Rect usable_area(const Rect& display, const Rect& usable);

// The largest scale, at most max_scale and at least 1, at which a client area of `client` pixels
// and the window's decorations fit the usable area.
int fitting_scale(Size client, const Rect& usable, const Borders& borders, int max_scale);

// Where the client area's top-left corner goes when it is wanted at `wanted`: as near to it as
// keeps the whole window, decorations included, inside the usable area (its top-left corner
// when the window is larger).
PixelPoint window_position(PixelPoint wanted, Size window, const Rect& usable,
                           const Borders& borders);

// The one scale of a run, fitted to its largest screen: every screen opens at it and entirely on
// the display. Fitted first with estimated decorations, again once the real ones are known.
class WindowFit {
public:
    // requested: the player's scale, 0 for the largest that fits (at most kLargestAutoScale).
    WindowFit(int requested, Size largest_screen)
        : requested_(requested), largest_(largest_screen) {}

    // True when the run's scale changed.
    bool fit(const Rect& usable, const Borders& borders);
    int scale() const { return scale_; }
    // False when the requested scale did not fit and a smaller one is used.
    bool requested_fits() const { return requested_ <= 0 || scale_ >= requested_; }
    int requested() const { return requested_; }
    // A screen larger than the largest one (none of the game's own) gets a smaller scale rather
    // than being cut off.
    int scale_for(Size client) const;
    PixelPoint position(PixelPoint wanted, Size window) const;
    const Rect& usable() const { return usable_; }
    const Borders& borders() const { return borders_; }

private:
    int requested_;
    Size largest_;
    Rect usable_;
    Borders borders_ = kEstimatedBorders;
    int scale_ = 1;
};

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
PixelPoint client_pixel(const Placement& p, int window_x, int window_y);

}  // namespace zor
