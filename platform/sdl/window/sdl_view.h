// The SDL side of a host that runs its own loop (the page, whose canvas this is): SDL's video
// and the fonts, one window on the software renderer that follows the active screen at the
// run's one scale, fitted as the desktop's is, the events waiting in the step's words, and
// the frames the step asks for. Includes no SDL header, so such a host stays outside the
// backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/core_step.h"
#include "platform/forms/window_layout.h"
#include "platform/sdl/window/pixel_put.h"

namespace zor {

class Form;

class SdlView {
public:
    SdlView();
    ~SdlView();
    SdlView(const SdlView&) = delete;
    SdlView& operator=(const SdlView&) = delete;

    // SDL's video and fonts that cover Japanese; false with the reason in `problem`.
    bool start(std::string& problem);
    // Where a box's buttons stand, laid out as it will be drawn.
    MessageBoxButtonPlaces lay_out_box(const MessageBoxRequest& request, int w, int h);
    // The window at the size of the screen shown first; false with the reason in `problem`.
    // With `put`, every frame's changed pixels go to it instead of SDL's own display.
    bool open(const Form* first, std::string& problem, PixelPut put = {});
    // The run's scale fitted to the step's largest screen within `room` pixels, at most the
    // player's; true when it changed (the step is to ask the window's scale anew). `ratio` is
    // the display's pixels to the page's: where the largest screen at one page pixel a game
    // pixel is too large for the room (a phone held upright), its page shrinks the window to
    // fit, and the scale is the least that the shrink only makes smaller.
    bool fit(const CoreStep& step, Size room, double ratio = 1);
    // The player's scale from now on (0: the largest that fits); true when the scale changed.
    bool choose_scale(const CoreStep& step, int scale);
    // The window's scale for a client area of w x h pixels at scale 1.
    int scale_for(int w, int h) const;
    // Appends the events waiting, stamped as come at now_us, and the output's size when it
    // changed.
    void take_events(std::vector<StepEvent>& events, int64_t now_us);
    // The window follows the screen `result` names, and shows the frame it asks for.
    void show(const CoreStep& step, const StepResult& result);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace zor
