#include "platform/sdl/window/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/formats/port_messages.h"
#include "platform/formats/printable_text.h"
#include "platform/forms/application.h"
#include "platform/forms/core_step.h"
#include "platform/forms/host.h"
#include "platform/forms/input_recorder.h"
#include "platform/forms/record_stream.h"
#include "platform/forms/session.h"
#include "platform/forms/twips.h"
#include "platform/forms/window_layout.h"
#include "platform/forms/window_memory.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "platform/os/record_file.h"
#include "platform/os/settings_store.h"
#include "platform/sdl/audio/sdl_audio.h"
#include "platform/sdl/draw/frame_presenter.h"
#include "platform/sdl/draw/sdl_renderer.h"
#include "platform/sdl/input/desktop_input.h"
#include "platform/sdl/input/sdl_gamepad.h"
#include "platform/sdl/window/display_check.h"
#include "platform/sdl/window/first_frame_report.h"
#include "platform/sdl/window/presenter.h"
#include "platform/sdl/window/window_sync.h"
#include "platform/sdl/window/x11_errors.h"

namespace zor {
namespace {

int client_px(float twips) {
    return static_cast<int>(px_ceil(twips, 1));
}

// Starts SDL, the fonts and the window, then drives the core step: it sleeps until the next
// deadline or an event, hands the step what came in, and presents the frames it asks for.
// With no folder to save in, the game's own store has said so; the window's memory stays quiet.
SettingsStore::Reporter window_memory_reporter(const std::string& folder) {
    if (folder.empty()) return [](const std::string&) {};
    return {};
}

class Desktop {
public:
    Desktop(Application& app, const WindowOptions& options)
        : app_(app),
          options_(options),
          window_store_(default_store_folder(), window_memory_reporter(default_store_folder())),
          memory_(recall_window(window_store_)) {}

    ~Desktop() {
        // The window goes first, so the user sees the program end at once; closing the audio
        // device (waiting for its thread, freeing the synth) follows unseen.
        presenter_.reset();  // its textures die with the renderer
        sync_.reset();
        surface_.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        input_.reset();
        pads_.reset();
        record_.reset();
        session_.reset();
        fonts_.reset();
        SDL_Quit();
    }

    int run() {
        if (!display_expected()) {
            std::cerr << "zorubaton: " << message(Message::no_display) << "\n";
            return 1;
        }
        // The software renderer needs no GPU stack; that keeps start-up quick and memory low.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The window class (app id on Wayland) the menu entry names, whatever the file's name.
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", "zorubaton", 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "zorubaton", 0);
        let_late_window_messages_pass();
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::cerr << "zorubaton: " << message(Message::cannot_start_display, {SDL_GetError()})
                      << "\n";
            return 1;
        }
        if (!video_driver_chosen() && !shows_on_a_screen(SDL_GetCurrentVideoDriver())) {
            // SDL falls back to a driver that shows nothing; running unseen helps nobody.
            std::cerr << "zorubaton: "
                      << message(Message::display_fell_back, {SDL_GetCurrentVideoDriver()}) << "\n";
            return 1;
        }
        SDL_StopTextInput();
        pads_ = std::make_unique<SdlGamepads>();  // started once the first frame is shown
        fonts_ = std::make_unique<FontLibrary>();
        if (std::string problem; !fonts_->covers_japanese(problem)) {
            std::cerr << "zorubaton: " << problem << "\n";
            return 1;
        }
        session_ = std::make_unique<Session>(app_, session_options(), [](const Clock&) {
#ifdef _WIN32
            // No MIDI synth is built for Windows: the tune ships rendered, as in the page.
            return make_sdl_media_engine({}, TuneFiles::rendered_wave);
#else
            return make_sdl_media_engine();
#endif
        });
        step_ = &session_->step();
        input_ = std::make_unique<DesktopInput>(*step_, *pads_);
        input_->on_moved_by_hand = [this](int x, int y) { sync_->moved_by_hand(x, y); };
        if (session_->recorder() && !start_recording()) return 2;
        session_->start();
        // A kept scale is asked for as a given one is, and capped by the fit the same way.
        fit_.emplace(options_.scale > 0 ? options_.scale : memory_.scale, largest_screen());
        if (!open_window()) return 1;
        // A scale given on the command line is the player's choice from now on.
        if (options_.scale > 0 && options_.scale != memory_.scale) {
            memory_.scale = options_.scale;
            remember_window(window_store_, memory_);
        }
        loop();
        if (options_.at_exit) options_.at_exit(session_->host());
        return save_recording() ? 0 : 1;
    }

private:
    SessionOptions session_options() {
        SessionOptions s;
        s.store_folder = default_store_folder();
        s.program_folder = options_.program_folder;
        s.language = options_.language;
        s.seed = options_.seed;
        s.record = !options_.record_path.empty();
        s.step = step_settings();
        return s;
    }

    // The record file is had, and its first lines written, before anything is shown.
    bool start_recording() {
        std::string why;
        if (auto file = RecordFile::open(options_.record_path, options_.replace_record, why)) {
            record_ = std::make_unique<RecordStream>(*session_->recorder(), std::move(file));
            if (record_->started(why)) return true;
        }
        std::cerr << "zorubaton: "
                  << message(Message::cannot_record_into, {printable(options_.record_path), why})
                  << "\n";
        return false;
    }

    bool save_recording() {
        if (!record_) return true;
        std::string why;
        if (record_->finish(why)) return true;
        std::cerr << "zorubaton: "
                  << message(Message::cannot_write_recording,
                             {printable(options_.record_path), why})
                  << "\n";
        return false;
    }

    StepSettings step_settings() {
        StepSettings s;
        s.fullscreen = options_.fullscreen.value_or(memory_.fullscreen);
        s.scale = options_.scale > 0 ? options_.scale : memory_.scale;
        s.scale_chosen = [this](int scale) { choose_scale(scale); };
        s.keys_as_chosen = true;
        s.windowed_scale = [this](int w, int h) { return scale_for(w, h); };
        s.box_buttons = [this](const MessageBoxRequest& request, int w, int h) {
            return presenter_ ? presenter_->lay_out_box(request, w, h) : MessageBoxButtonPlaces{};
        };
        return s;
    }

    // The settings screen's scale: fitted as a kept one is, within the desktop as it stands.
    void choose_scale(int scale) {
        if (!fit_) return;
        const Rect usable = fit_->usable();
        const Borders borders = fit_->borders();
        fit_.emplace(scale, largest_screen());
        fit_->fit(usable, borders);
        if (sync_) sync_->reapply();
        memory_.scale = scale;
        remember_window(window_store_, memory_);
    }

    int scale_for(int w, int h) const {
        return fit_ ? fit_->scale_for({w, h}) : 1;
    }

    // The largest screen the program names, and never smaller than the first.
    Size largest_screen() const {
        Size s = step_->largest_screen();
        if (const Form* form = step_->active_form()) {
            s.w = std::max(s.w, client_px(form->ScaleWidth));
            s.h = std::max(s.h, client_px(form->ScaleHeight));
        }
        return s;
    }

    static Rect desktop_area(int display) {
        SDL_Rect bounds{0, 0, 1024, 768}, usable{0, 0, 0, 0};
        SDL_GetDisplayBounds(display, &bounds);
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = bounds;
        return usable_area({bounds.x, bounds.y, bounds.w, bounds.h},
                           {usable.x, usable.y, usable.w, usable.h});
    }

    // The display a window wanted at (x, y) opens on.
    static int display_at(int x, int y) {
        const SDL_Point p{x, y};
        for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
            SDL_Rect r;
            if (SDL_GetDisplayBounds(i, &r) == 0 && SDL_PointInRect(&p, &r)) return i;
        }
        return 0;
    }

    void tell_when_the_scale_does_not_fit() {
        // Only a scale the player gave this run is told; a kept one that no longer fits is not.
        if (told_scale_ || options_.scale <= 0 || fit_->requested_fits()) return;
        told_scale_ = true;
        const Rect& u = fit_->usable();
        std::cerr << "zorubaton: "
                  << message(Message::scale_does_not_fit,
                             {std::to_string(fit_->requested()), std::to_string(u.w),
                              std::to_string(u.h), std::to_string(fit_->scale())})
                  << "\n";
    }

    // Once the window manager has framed the window, the fit is made again with its real
    // decorations; true when it was. A driver that cannot tell them keeps the estimate.
    bool learn_decorations() {
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
            decorations_known_ = true;
            input_->set_framed(true);
            return false;
        }
        if ((top | left | bottom | right) == 0) return false;  // not framed yet
        decorations_known_ = true;
        input_->set_framed(true);
        fit_->fit(desktop_area(std::max(0, SDL_GetWindowDisplayIndex(window_))),
                  {top, left, bottom, right});
        if (presenter_ && presenter_->frames() > 0) tell_when_the_scale_does_not_fit();
        step_->refit();
        sync_->reapply();
        return true;
    }

    // The window is made at the first screen's size and place: resizing it afterwards would
    // cost a new window surface and the X server's round trips before the first frame.
    bool open_window() {
        int w = 320, h = 240, x = 0, y = 0;
        if (const Form* form = step_->active_form()) {
            w = client_px(form->ScaleWidth);
            h = client_px(form->ScaleHeight);
            x = static_cast<int>(px_exact(form->Left));
            y = static_cast<int>(px_exact(form->Top));
        }
        fit_->fit(desktop_area(display_at(x, y)), kEstimatedBorders);
        const int scale = scale_for(w, h);
        w *= scale;
        h *= scale;
        // SDL places the frame of a window it has not shown yet.
        const PixelPoint at = fit_->position({x, y}, {w, h});
        x = at.x - kEstimatedBorders.left;
        y = at.y - kEstimatedBorders.top;
        window_ = SDL_CreateWindow("", x, y, std::max(1, w), std::max(1, h), SDL_WINDOW_HIDDEN);
        if (!window_) {
            std::cerr << "zorubaton: " << message(Message::cannot_open_window, {SDL_GetError()})
                      << "\n";
            return false;
        }
        surface_ = std::make_unique<Presenter>(window_);
        renderer_ = surface_->renderer();
        if (!renderer_) {
            std::cerr << "zorubaton: " << message(Message::cannot_draw_in_window, {SDL_GetError()})
                      << "\n";
            return false;
        }
        presenter_ = std::make_unique<FramePresenter>(renderer_, *fonts_, surface_.get());
        sync_ = std::make_unique<WindowSync>(window_);
        if (const Form* form = step_->active_form())
            sync_->placed(*form, w / scale, h / scale, scale);
        return true;
    }

    void loop() {
        for (;;) {
            follow_output_size();
            // A run that counts frames must see them come even on a screen where nothing moves.
            if (options_.quit_after_frames) step_->redraw_whole();
            const StepResult r = input_->step(real_clock_.now_us());
            if (r.ended) return;
            const int w = step_->client_width(), h = step_->client_height();
            if (r.fullscreen_changed) {
                sync_->set_fullscreen(step_->fullscreen(), w, h, step_->windowed_scale());
                memory_.fullscreen = step_->fullscreen();
                remember_window(window_store_, memory_);
            }
            if (r.form)
                sync_->follow(*r.form, w, h, step_->windowed_scale(), step_->fullscreen(), *fit_);
            if (!decorations_known_ && !step_->fullscreen() && learn_decorations()) continue;
            if (r.frame != Frame::None) present(r.form, r.frame == Frame::Whole);
            if (options_.quit_after_frames && presenter_->frames() >= options_.quit_after_frames)
                return;
            std::optional<int64_t> wake = input_->wake_us(r);
            if (record_) {
                record_->keep_up(real_clock_.now_us());
                if (const auto due = record_->due_us(); due && (!wake || *due < *wake)) wake = due;
            }
            wait_for_events(wake);
        }
    }

    // The letterbox follows the output as it is, whether or not its event came yet.
    void follow_output_size() {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        if (ow == out_w_ && oh == out_h_) return;
        out_w_ = ow;
        out_h_ = oh;
        input_->add(StepEvent::resized(ow, oh));
    }

    void present(Form* form, bool whole) {
        presenter_->present(*step_, form, whole);
        if (presenter_->frames() == 1) {
            if (options_.report_first_frame) report_first_frame(options_.started);
            // Told once the window stands at its scale, the decorations known or not.
            tell_when_the_scale_does_not_fit();
            // SDL's device scan waits for the window; pads plugged in already come then.
            pads_->start();
        }
    }

    // Sleeps until the deadline or an event, never spinning, and takes every event waiting.
    void wait_for_events(std::optional<int64_t> wake_real_us) {
        int timeout = -1;
        if (wake_real_us) {
            const int64_t left = *wake_real_us - real_clock_.now_us();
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
        input_->take(e, real_clock_.now_us());
    }

    Application& app_;
    WindowOptions options_;
    SteadyClock real_clock_;
    SettingsStore window_store_;  // window.ini: apart, so the game's file keeps its own keys
    WindowMemory memory_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Presenter> surface_;
    SDL_Renderer* renderer_ = nullptr;  // the surface's
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<FramePresenter> presenter_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<RecordStream> record_;  // the session's recorder, written as play goes
    CoreStep* step_ = nullptr;              // the session's
    std::unique_ptr<WindowSync> sync_;
    std::unique_ptr<SdlGamepads> pads_;
    std::unique_ptr<DesktopInput> input_;
    std::optional<WindowFit> fit_;
    bool decorations_known_ = false;
    bool told_scale_ = false;
    int out_w_ = -1, out_h_ = -1;
};

}  // namespace

int run_window(Application& app, const WindowOptions& options) {
    Desktop desktop(app, options);
    return desktop.run();
}

}  // namespace zor
