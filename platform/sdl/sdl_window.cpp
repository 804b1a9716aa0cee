#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/core_step.h"
#include "platform/forms/host.h"
#include "platform/forms/twips.h"
#include "platform/forms/window_layout.h"
#include "platform/os/clock.h"
#include "platform/os/date_time.h"
#include "platform/os/paths.h"
#include "platform/os/settings_store.h"
#include "platform/sdl/damage_tracker.h"
#include "platform/sdl/display_check.h"
#include "platform/sdl/first_frame_report.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/window_sync.h"

namespace zor {
namespace {

constexpr int kMaxAutoScale = 4;
// Room for the events of one wait; more only grow it once.
constexpr size_t kEventsAtOnce = 64;

int client_px(float twips) {
    return static_cast<int>(px_ceil(twips, 1));
}

// Starts SDL, the fonts and the window, then drives the core step: it sleeps until the next
// deadline or an event, hands the step what came in, and presents the frames it asks for.
class Desktop {
public:
    Desktop(Application& app, const WindowOptions& options)
        : app_(app), options_(options), store_(default_store_folder()) {}

    ~Desktop() {
        // The window goes first, so the user sees the program end at once; closing the audio
        // device (waiting for its thread, freeing the synth) follows unseen.
        renderer_view_.reset();  // its textures die with the renderer
        sync_.reset();
        presenter_.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        step_.reset();
        host_.reset();
        fonts_.reset();
        media_.reset();
        SDL_Quit();
    }

    int run() {
        if (!display_expected()) {
            std::cerr << "zorubaton: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                         "start it from a desktop session, or use --headless\n";
            return 1;
        }
        // The software renderer needs no GPU stack; that keeps start-up quick and memory low.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The window class (app id on Wayland) the menu entry names, whatever the file's name.
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", "zorubaton", 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "zorubaton", 0);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::cerr << "zorubaton: cannot start the display: " << SDL_GetError() << "\n";
            return 1;
        }
        if (!video_driver_chosen() && !shows_on_a_screen(SDL_GetCurrentVideoDriver())) {
            // SDL falls back to a driver that shows nothing; running unseen helps nobody.
            std::cerr << "zorubaton: no display could be opened (SDL fell back to its "
                      << SDL_GetCurrentVideoDriver() << " driver)\n";
            return 1;
        }
        SDL_StopTextInput();
        fonts_ = std::make_unique<FontLibrary>();
        if (std::string problem; !fonts_->covers_japanese(problem)) {
            std::cerr << "zorubaton: " << problem << "\n";
            return 1;
        }
        media_ = make_sdl_media_engine();

        host_ = std::make_unique<Host>(services());
        step_ = std::make_unique<CoreStep>(*host_, step_settings());
        app_.register_forms(*host_);
        step_->start(app_.first_form());
        if (!open_window()) return 1;
        loop();
        return 0;
    }

private:
    Services services() {
        Services s;
        s.clock = &clock_;
        s.media = media_.get();
        s.store = &store_;
        s.program_folder = options_.program_folder;
        s.random_seed = [] {
            return static_cast<uint64_t>(
                std::chrono::system_clock::now().time_since_epoch().count());
        };
        s.now = [] { return local_now(); };
        return s;
    }

    StepSettings step_settings() {
        StepSettings s;
        s.fullscreen = options_.fullscreen;
        s.windowed_scale = [this](int w, int h) { return scale_for(w, h); };
        // The box is laid out once, when it opens: the view drawn and the buttons clicked.
        s.box_buttons = [this](const MessageBoxRequest& request, int w, int h) {
            box_view_ = layout_message_box(request, *fonts_, w, h);
            MessageBoxButtonPlaces places;
            for (int i = 0; i < 2; ++i) {
                const SDL_Rect& r = box_view_->buttons[i];
                places.buttons[i] = {r.x, r.y, r.w, r.h};
            }
            return places;
        };
        return s;
    }

    int scale_for(int w, int h) const {
        if (options_.scale > 0) return options_.scale;
        SDL_Rect usable{0, 0, 1024, 768};
        const int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
        SDL_GetDisplayUsableBounds(display, &usable);
        return fitting_scale(w, h, usable.w, usable.h, kMaxAutoScale);
    }

    // The window is made at the first screen's size and place: resizing it afterwards would
    // cost a new window surface and the X server's round trips before the first frame.
    bool open_window() {
        int w = 320, h = 240, x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        if (const Form* form = host_->active_form()) {
            const int cw = client_px(form->ScaleWidth), ch = client_px(form->ScaleHeight);
            const int scale = scale_for(cw, ch);
            w = cw * scale;
            h = ch * scale;
            x = static_cast<int>(px_exact(form->Left));
            y = static_cast<int>(px_exact(form->Top));
        }
        window_ = SDL_CreateWindow("", x, y, std::max(1, w), std::max(1, h), SDL_WINDOW_HIDDEN);
        if (!window_) {
            std::cerr << "zorubaton: cannot open a window: " << SDL_GetError() << "\n";
            return false;
        }
        presenter_ = std::make_unique<Presenter>(window_);
        renderer_ = presenter_->renderer();
        if (!renderer_) {
            std::cerr << "zorubaton: cannot draw in the window: " << SDL_GetError() << "\n";
            return false;
        }
        renderer_view_ = std::make_unique<FormRenderer>(renderer_, *fonts_);
        sync_ = std::make_unique<WindowSync>(window_);
        events_.reserve(kEventsAtOnce);
        return true;
    }

    void loop() {
        for (;;) {
            follow_output_size();
            // A run that counts frames must see them come even on a screen where nothing moves.
            if (options_.quit_after_frames) step_->redraw_whole();
            const StepResult r = step_->step(events_, clock_.now_us());
            events_.clear();
            if (r.ended) return;
            const int w = step_->client_width(), h = step_->client_height();
            if (r.fullscreen_changed)
                sync_->set_fullscreen(step_->fullscreen(), w, h, step_->windowed_scale());
            if (const Form* form = host_->active_form())
                sync_->follow(*form, w, h, step_->windowed_scale(), step_->fullscreen());
            if (r.frame != Frame::None) present(r.frame == Frame::Whole);
            if (options_.quit_after_frames && frames_ >= options_.quit_after_frames) return;
            wait_for_events(r.deadline_us);
        }
    }

    // The letterbox follows the output as it is, whether or not its event came yet.
    void follow_output_size() {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        if (ow == out_w_ && oh == out_h_) return;
        out_w_ = ow;
        out_h_ = oh;
        step_->handle(StepEvent::resized(ow, oh));
    }

    void present(bool whole) {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        const Placement p = step_->placement_in(ow, oh);
        Form* form = host_->active_form();
        if (whole) {
            // The form covers the whole window unless it is letterboxed or the window came
            // out larger than asked: only then is the window cleared first.
            if (!form || p.x > 0 || p.y > 0 || ow > px_ceil(form->ScaleWidth, p.scale) ||
                oh > px_ceil(form->ScaleHeight, p.scale)) {
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                SDL_RenderClear(renderer_);
            }
        }
        bool everything = whole || !form;
        if (form)
            everything |= !draw_form_changes(renderer_, *renderer_view_, damage_, *form, p.scale,
                                             p.x, p.y, whole, changed_);
        if (const MessageBoxInput* box = step_->message_box(); box && box_view_) {
            box_view_->focused = box->focused();
            box_view_->pressed = box->pressed();
            renderer_view_->draw_message_box(*box_view_, p.scale, p.x, p.y);
            damage_.forget();  // the box covers part of the form until the next whole frame
            everything = true;
        }
        presenter_->present(everything, changed_);
        if (++frames_ == 1 && options_.report_first_frame) report_first_frame(options_.started);
    }

    // Sleeps until the deadline or an event, never spinning, and takes every event waiting.
    void wait_for_events(std::optional<int64_t> deadline_us) {
        int timeout = -1;
        if (deadline_us) {
            const int64_t left = *deadline_us - clock_.now_us();
            timeout = left <= 0 ? 0 : static_cast<int>((left + 999) / 1000);
        }
        if (options_.quit_after_frames && (timeout < 0 || timeout > 16)) timeout = 16;
        SDL_Event e;
        const int got = timeout < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeout);
        if (!got) return;
        take(e);
        while (SDL_PollEvent(&e)) take(e);
    }

    void take(const SDL_Event& e) {
        StepEvent event;
        if (!step_event_from_sdl(e, event)) return;
        if (event.kind == StepEvent::Kind::Moved && !step_->fullscreen())
            sync_->moved_by_hand(event.x, event.y);
        events_.push_back(event);
    }

    Application& app_;
    WindowOptions options_;
    SteadyClock clock_;
    SettingsStore store_;
    std::unique_ptr<MediaEngine> media_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Presenter> presenter_;
    SDL_Renderer* renderer_ = nullptr;  // the presenter's
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<FormRenderer> renderer_view_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<CoreStep> step_;
    std::unique_ptr<WindowSync> sync_;
    std::vector<StepEvent> events_;
    std::optional<MessageBoxView> box_view_;
    int out_w_ = -1, out_h_ = -1;
    DamageTracker damage_;
    std::vector<SDL_Rect> changed_;  // kept, so that a frame allocates nothing
    int frames_ = 0;
};

}  // namespace

int run_window(Application& app, const WindowOptions& options) {
    Desktop desktop(app, options);
    return desktop.run();
}

}  // namespace zor
