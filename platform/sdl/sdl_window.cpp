#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/forms/appearance_hash.h"
#include "platform/forms/application.h"
#include "platform/os/clock.h"
#include "platform/os/date_time.h"
#include "platform/forms/host.h"
#include "platform/forms/keys.h"
#include "platform/os/paths.h"
#include "platform/sdl/damage_tracker.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/os/settings_store.h"
#include "platform/forms/twips.h"
#include "platform/forms/window_layout.h"

namespace zor {
namespace {

constexpr int kMaxAutoScale = 4;

// A video driver named in the environment is a choice made on purpose (tests, benchmarks).
bool driver_chosen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && *driver;
}

bool shows_on_a_screen(const char* driver) {
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// Where X11 and Wayland are the only ways to a screen, their variables tell whether one is
// there before SDL tries (and prints its own complaints).
bool display_expected() {
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    if (driver_chosen()) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
#else
    return true;
#endif
}

int client_px(float twips) {
    return static_cast<int>(px_ceil(twips, 1));
}

class Desktop {
public:
    Desktop(Application& app, const WindowOptions& options)
        : app_(app), options_(options), store_(default_store_folder()) {}

    ~Desktop() {
        // The window goes first, so the user sees the program end at once; closing the audio
        // device (waiting for its thread, freeing the synth) follows unseen.
        renderer_view_.reset();  // its textures die with the renderer
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        host_.reset();
        fonts_.reset();
        if (icon_) SDL_FreeSurface(icon_);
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
        if (!driver_chosen() && !shows_on_a_screen(SDL_GetCurrentVideoDriver())) {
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
        host_ = std::make_unique<Host>(s);
        app_.register_forms(*host_);
        host_->start(app_.first_form());

        // The window is made at the first screen's size and place: resizing it afterwards
        // would cost a new window surface and the X server's round trips before the first frame.
        int w = 320, h = 240, x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        if (const Form* form = host_->active_form()) {
            const int scale = options_.scale > 0 ? options_.scale
                                                 : fitting_scale(client_px(form->ScaleWidth),
                                                                 client_px(form->ScaleHeight));
            w = client_px(form->ScaleWidth) * scale;
            h = client_px(form->ScaleHeight) * scale;
            x = static_cast<int>(px_exact(form->Left));
            y = static_cast<int>(px_exact(form->Top));
        }
        window_ = SDL_CreateWindow("", x, y, std::max(1, w), std::max(1, h), SDL_WINDOW_HIDDEN);
        if (!window_) {
            std::cerr << "zorubaton: cannot open a window: " << SDL_GetError() << "\n";
            return 1;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            std::cerr << "zorubaton: cannot draw in the window: " << SDL_GetError() << "\n";
            return 1;
        }
        renderer_view_ = std::make_unique<FormRenderer>(renderer_, *fonts_);
        fullscreen_ = options_.fullscreen;

        while (!host_->ended()) {
            sync_window();
            sync_message_box();
            present_if_needed();
            if (options_.quit_after_frames && frames_ >= options_.quit_after_frames) break;
            wait_and_handle_events();
            host_->run_due_timers();
        }
        return 0;
    }

private:
    // The window follows the active form: caption, client size, place, icon.
    void sync_window() {
        Form* form = host_->active_form();
        if (!form) return;
        if (form != shown_form_ || form->serial() != shown_serial_) {
            shown_form_ = form;
            shown_serial_ = form->serial();
            applied_w_ = applied_h_ = -1;
            applied_left_ = applied_top_ = NAN;
            applied_icon_ = 0;
            dirty_ = true;
        }
        if (form->Caption != applied_caption_) {
            applied_caption_ = form->Caption;
            SDL_SetWindowTitle(window_, applied_caption_.c_str());
        }
        const int w = client_px(form->ScaleWidth), h = client_px(form->ScaleHeight);
        if (w != applied_w_ || h != applied_h_) {
            applied_w_ = w;
            applied_h_ = h;
            scale_ = options_.scale > 0 ? options_.scale : fitting_scale(w, h);
            int now_w = 0, now_h = 0;
            SDL_GetWindowSize(window_, &now_w, &now_h);
            if (!fullscreen_ && (now_w != w * scale_ || now_h != h * scale_))
                SDL_SetWindowSize(window_, w * scale_, h * scale_);
            dirty_ = true;
        }
        if (!fullscreen_ && (form->Left != applied_left_ || form->Top != applied_top_)) {
            applied_left_ = form->Left;
            applied_top_ = form->Top;
            SDL_SetWindowPosition(window_, static_cast<int>(px_exact(form->Left)),
                                  static_cast<int>(px_exact(form->Top)));
        }
        const uint64_t icon_id = form->icon ? form->icon->id : 0;
        if (icon_id != applied_icon_) {
            applied_icon_ = icon_id;
            set_icon(form->icon.get());
        }
        if (!visible_) {
            visible_ = true;
            if (fullscreen_) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            SDL_ShowWindow(window_);
        }
    }

    int fitting_scale(int w, int h) const {
        SDL_Rect usable{0, 0, 1024, 768};
        const int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
        SDL_GetDisplayUsableBounds(display, &usable);
        return zor::fitting_scale(w, h, usable.w, usable.h, kMaxAutoScale);
    }

    void set_icon(const Picture* p) {
        if (icon_) SDL_FreeSurface(icon_);
        icon_ = nullptr;
        if (!p) return;
        icon_ =
            SDL_CreateRGBSurfaceWithFormat(0, p->width, p->height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!icon_) return;
        for (int y = 0; y < p->height; ++y)
            std::copy(p->argb.begin() + static_cast<long>(y) * p->width,
                      p->argb.begin() + static_cast<long>(y + 1) * p->width,
                      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon_->pixels) +
                                                  y * icon_->pitch));
        SDL_SetWindowIcon(window_, icon_);
    }

    // Where the client area lands in the window, and at what scale.
    void placement(int& scale, int& ox, int& oy) const {
        scale = scale_;
        ox = oy = 0;
        if (!fullscreen_ || applied_w_ <= 0) return;
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        const Placement p = letterbox(applied_w_, applied_h_, ow, oh);
        scale = p.scale;
        ox = p.x;
        oy = p.y;
    }

    // A handler that changed nothing visible (most timer runs) costs no frame: the window
    // sleeps until the picture would differ.
    void present_if_needed() {
        const Form* form = host_->active_form();
        const uint64_t look = form ? appearance_hash(*form) : 0;
        if (!dirty_ && look == drawn_look_) return;
        drawn_look_ = look;
        draw(box_ ? &*box_ : nullptr, dirty_);
        dirty_ = false;
    }

    // The host's waiting box gets its view once; the view lives until the box is answered.
    void sync_message_box() {
        const MessageBoxRequest* request = host_->pending_message_box();
        if (!request) {
            box_.reset();
            return;
        }
        if (box_) return;
        box_ = layout_message_box(*request, *fonts_, applied_w_, applied_h_);
        dirty_ = true;
    }

    void answer_box(int button) {
        const bool two = box_->button_count == 2;
        box_.reset();
        dirty_ = true;
        host_->answer_message_box(two && button == 1 ? MessageBoxAnswer::Cancel
                                                     : MessageBoxAnswer::OK);
    }

    int box_button_at(int px, int py) const {
        int scale, ox, oy;
        placement(scale, ox, oy);
        const SDL_Point p{(px - ox) / scale, (py - oy) / scale};
        for (int i = 0; i < box_->button_count; ++i)
            if (SDL_PointInRect(&p, &box_->buttons[i])) return i;
        return -1;
    }

    // While a box waits, the keyboard and the mouse answer it and reach no screen.
    void handle_box_input(const SDL_Event& e) {
        MessageBoxView& view = *box_;
        switch (e.type) {
            case SDL_KEYDOWN:
                if (window_key(e.key)) break;
                switch (e.key.keysym.sym) {
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                    case SDLK_SPACE:
                        answer_box(view.focused);
                        break;
                    case SDLK_ESCAPE:
                        answer_box(view.button_count == 2 ? 1 : 0);
                        break;
                    case SDLK_TAB:
                    case SDLK_LEFT:
                    case SDLK_RIGHT:
                        view.focused = (view.focused + 1) % view.button_count;
                        dirty_ = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    view.pressed = box_button_at(e.button.x, e.button.y);
                    if (view.pressed >= 0) view.focused = view.pressed;
                    dirty_ = true;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && view.pressed >= 0) {
                    const int was = view.pressed;
                    view.pressed = -1;
                    dirty_ = true;
                    if (box_button_at(e.button.x, e.button.y) == was) answer_box(was);
                }
                break;
            default:
                break;
        }
    }

    void draw(const MessageBoxView* box, bool whole) {
        int scale, ox, oy;
        placement(scale, ox, oy);
        Form* form = host_->active_form();
        // With a box drawn over the form the frame is drawn whole; else only what changed.
        whole = whole || box || !form;
        if (whole) {
            // The form covers the whole window unless it is letterboxed or the window came
            // out larger than asked: only then is the window cleared first.
            int ow = 0, oh = 0;
            SDL_GetRendererOutputSize(renderer_, &ow, &oh);
            if (!form || ox > 0 || oy > 0 || ow > px_ceil(form->ScaleWidth, scale) ||
                oh > px_ceil(form->ScaleHeight, scale)) {
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                SDL_RenderClear(renderer_);
            }
        }
        if (form)
            draw_form_changes(renderer_, *renderer_view_, damage_, *form, scale, ox, oy, whole);
        if (box) {
            renderer_view_->draw_message_box(*box, scale, ox, oy);
            damage_.forget();  // the box covers part of the form until the next whole frame
        }
        SDL_RenderPresent(renderer_);
        if (++frames_ == 1 && options_.report_first_frame) {
            const auto ms = std::chrono::duration<double, std::milli>(
                                std::chrono::steady_clock::now() - options_.started)
                                .count();
            // The monotonic reading lets a launcher measure from exec, not only from main().
            const auto at = std::chrono::duration<double, std::milli>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
            std::cerr << "zorubaton: first frame presented " << ms << " ms after start, monotonic "
                      << std::fixed << at << " ms\n";
        }
    }

    void toggle_fullscreen() {
        fullscreen_ = !fullscreen_;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!fullscreen_) {
            SDL_SetWindowSize(window_, applied_w_ * scale_, applied_h_ * scale_);
            applied_left_ = applied_top_ = NAN;
        }
        dirty_ = true;
    }

    // True when the host must not see this key: the window's own keys.
    bool window_key(const SDL_KeyboardEvent& k) {
        const bool alt_enter = k.keysym.sym == SDLK_RETURN && (k.keysym.mod & KMOD_ALT);
        if (k.keysym.sym != SDLK_F11 && !alt_enter) return false;
        if (!k.repeat) toggle_fullscreen();
        return true;
    }

    void to_twips(int px, int py, float& x, float& y) const {
        int scale, ox, oy;
        placement(scale, ox, oy);
        x = twips_from_px(px - ox, scale);
        y = twips_from_px(py - oy, scale);
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                host_->close_request();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) host_->close_request();
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    dirty_ = true;
                if (e.window.event == SDL_WINDOWEVENT_MOVED && !fullscreen_) {
                    // A move by hand is the form's new place, as the logic reads it.
                    if (Form* form = host_->active_form()) {
                        form->Left = applied_left_ = twips_from_px(e.window.data1);
                        form->Top = applied_top_ = twips_from_px(e.window.data2);
                    }
                }
                break;
            case SDL_KEYDOWN:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                sync_message_box();  // a box opened by an event earlier in this batch
                if (box_) {
                    handle_box_input(e);
                    break;
                }
                if (e.type == SDL_KEYDOWN) {
                    key_event(e.key);
                } else if (e.button.button == SDL_BUTTON_LEFT) {
                    float x, y;
                    to_twips(e.button.x, e.button.y, x, y);
                    if (e.type == SDL_MOUSEBUTTONDOWN)
                        host_->mouse_down(x, y);
                    else
                        host_->mouse_up(x, y);
                }
                break;
            default:
                break;
        }
    }

    void key_event(const SDL_KeyboardEvent& k) {
        if (window_key(k)) return;
        const int vk = virtual_key_from_sdl(k.keysym.sym);
        if (vk) host_->key_down(vk, shift_state_from_sdl(k.keysym.mod));
    }

    // Sleeps until the next timer falls due or an event arrives, never spinning.
    void wait_and_handle_events() {
        int timeout = -1;
        if (const auto due = host_->next_due_us()) {
            const int64_t left = *due - clock_.now_us();
            timeout = left <= 0 ? 0 : static_cast<int>((left + 999) / 1000);
        }
        // A run that counts frames must see them come even on a screen where nothing moves.
        if (options_.quit_after_frames) {
            dirty_ = true;
            if (timeout < 0 || timeout > 16) timeout = 16;
        }
        SDL_Event e;
        const int got = timeout < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeout);
        if (!got) return;
        handle(e);
        while (!host_->ended() && SDL_PollEvent(&e)) handle(e);
    }

    Application& app_;
    WindowOptions options_;
    SteadyClock clock_;
    SettingsStore store_;
    std::unique_ptr<MediaEngine> media_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* icon_ = nullptr;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<FormRenderer> renderer_view_;
    std::unique_ptr<Host> host_;

    Form* shown_form_ = nullptr;
    uint64_t shown_serial_ = 0;
    std::string applied_caption_;
    int applied_w_ = -1, applied_h_ = -1;
    float applied_left_ = NAN, applied_top_ = NAN;
    uint64_t applied_icon_ = 0;
    int scale_ = 1;
    bool fullscreen_ = false;
    bool visible_ = false;
    bool dirty_ = true;
    uint64_t drawn_look_ = 0;
    DamageTracker damage_;
    std::optional<MessageBoxView> box_;
    int frames_ = 0;
};

}  // namespace

int run_window(Application& app, const WindowOptions& options) {
    Desktop desktop(app, options);
    return desktop.run();
}

}  // namespace zor
