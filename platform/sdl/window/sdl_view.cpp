/*
 * Runs one SDL window for a host that owns the loop. start brings up video and fonts, and open
 * then builds the window, its renderer, the frame presenter and the window sync on top of them.
 * After that the host calls take_events to collect input and show to bring the window and its
 * pixels up to date. fit and choose_scale recompute the shared WindowFit, which open reads for its
 * first size and show passes to the window sync.
 */
#include "platform/sdl/window/sdl_view.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/formats/port_messages.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/forms/twips.h"
#include "platform/sdl/draw/frame_presenter.h"
#include "platform/sdl/input/sdl_events.h"
#include "platform/sdl/text/sdl_fonts.h"
#include "platform/sdl/window/presenter.h"
#include "platform/sdl/window/window_sync.h"

namespace zor {

struct SdlView::Parts {
    // Runs after a failed start or open too, so whatever was never made is passed over. Users go
    // before what they use: the presenter before the output that owns the renderer, the output
    // before its window, and the video subsystem last.
    ~Parts() {
        presenter.reset();  // its textures die with the renderer
        output.reset();
        sync.reset();
        if (window) SDL_DestroyWindow(window);
        fonts.reset();
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Set only once SDL's subsystems have started: SDL counts their users, so quitting without a
    // matching start could take away someone else's.
    bool video = false;
    std::unique_ptr<FontLibrary> fonts;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // the output's
    std::unique_ptr<Presenter> output;
    std::unique_ptr<FramePresenter> presenter;
    std::unique_ptr<WindowSync> sync;
    // The page's canvas has no frame: its room is all the fit has, and it stands where its
    // page puts it. Until the page tells its room: scale 1.
    int requested = 0;
    Size room;
    double ratio = 1;
    std::optional<WindowFit> fit;
    int out_w = -1, out_h = -1;
};

SdlView::SdlView() : parts_(std::make_unique<Parts>()) {}
SdlView::~SdlView() = default;

bool SdlView::start(std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        problem = message(Message::cannot_start_display, {SDL_GetError()});
        return false;
    }
    parts_->video = true;
    SDL_StopTextInput();
    parts_->fonts = std::make_unique<FontLibrary>();
    return parts_->fonts->covers_japanese(problem);
}

MessageBoxButtonPlaces SdlView::lay_out_box(const MessageBoxRequest& request, int w, int h) {
    if (!parts_->presenter) return {};
    return parts_->presenter->lay_out_box(request, w, h);
}

bool SdlView::fit(const CoreStep& step, Size room, double ratio) {
    // Having no fit yet counts as scale 0, so the first real scale is reported as a change.
    const int before = parts_->fit ? parts_->fit->scale() : 0;
    parts_->room = room;
    parts_->ratio = ratio;
    const Size largest = step.largest_screen();
    parts_->fit.emplace(parts_->requested, largest);
    Rect usable{0, 0, room.w, room.h};
    const double shown_w = largest.w * ratio, shown_h = largest.h * ratio;
    if (largest.w > 0 && largest.h > 0 && (shown_w > room.w || shown_h > room.h)) {
        // For a largest screen of 320 x 240, a ratio of 3 and a room of 720 x 1200, 960 shown
        // pixels exceed 720, so shrink is 0.75. 0.75 * 3 = 2.25 rounds up to 3, and the usable
        // area becomes 960 x 720.
        const double shrink = std::min(room.w / shown_w, room.h / shown_h);
        // The small subtraction keeps a product that rounding left just above a whole number from
        // going up a step. A room of 0 x 0 ends at 1.
        const int least = std::max(1, static_cast<int>(std::ceil(shrink * ratio - 1e-6)));
        usable = {0, 0, largest.w * least, largest.h * least};
    }
    parts_->fit->fit(usable, Borders{});
    return parts_->fit->scale() != before;
}

bool SdlView::choose_scale(const CoreStep& step, int scale) {
    parts_->requested = scale;
    // The room and ratio last given still hold, so the host need not repeat them.
    return fit(step, parts_->room, parts_->ratio);
}

// Before the first fit the scale is 1, so a window opened that early gets its unscaled size.
int SdlView::scale_for(int w, int h) const {
    return parts_->fit ? parts_->fit->scale_for({w, h}) : 1;
}

bool SdlView::open(const Form* form, std::string& problem, PixelPut put) {
    int w = 320, h = 240;
    if (form) {
        // A form without a size still gets a window of at least one pixel each way.
        w = std::max(1, static_cast<int>(px_ceil(form->ScaleWidth, 1)));
        h = std::max(1, static_cast<int>(px_ceil(form->ScaleHeight, 1)));
    }
    const int scale = scale_for(w, h);
    w *= scale;
    h *= scale;
    parts_->window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                      SDL_WINDOW_HIDDEN);
    if (!parts_->window) {
        problem = message(Message::cannot_open_window, {SDL_GetError()});
        return false;
    }
    // On a failure from here on, the window stays in parts_ and is destroyed with it.
    parts_->output = std::make_unique<Presenter>(parts_->window, std::move(put));
    parts_->renderer = parts_->output->renderer();
    if (!parts_->renderer) {
        problem = message(Message::cannot_draw_in_window, {SDL_GetError()});
        return false;
    }
    parts_->presenter =
        std::make_unique<FramePresenter>(parts_->renderer, *parts_->fonts, parts_->output.get());
    parts_->sync = std::make_unique<WindowSync>(parts_->window);
    return true;
}

void SdlView::take_events(std::vector<StepEvent>& events, int64_t now_us) {
    // The letterbox follows the output as it is, whether or not its event came yet.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(parts_->renderer, &ow, &oh);
    // The stored size starts at -1 x -1, which no output has, so the first call always reports the
    // size, ahead of the events polled below.
    if (ow != parts_->out_w || oh != parts_->out_h) {
        parts_->out_w = ow;
        parts_->out_h = oh;
        events.push_back(StepEvent::resized(ow, oh).at(now_us));
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        StepEvent event;
        // A window that cannot be moved by hand has no place to keep.
        if (step_event_from_sdl(e, event) && event.kind != StepEvent::Kind::Moved)
            events.push_back(event.at(now_us));
    }
}

void SdlView::show(const CoreStep& step, const StepResult& result) {
    // The window sync below dereferences the fit, so one is made here when the host has not yet
    // called fit.
    if (!parts_->fit) fit(step, parts_->room);
    Form* form = result.form;
    if (form)
        parts_->sync->follow(*form, step.client_width(), step.client_height(),
                             step.windowed_scale(), false, *parts_->fit);
    // A frame may be asked for without a form; the window is then left as it is and the presenter
    // is given null.
    if (result.frame != Frame::None)
        parts_->presenter->present(step, form, result.frame == Frame::Whole);
}

}  // namespace zor
