#include "platform/web/web_host.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "platform/formats/port_messages.h"
#include "platform/forms/application.h"
#include "platform/forms/core_step.h"
#include "platform/forms/form.h"
#include "platform/forms/session.h"
#include "platform/forms/timer.h"
#include "platform/os/clock.h"
#include "platform/os/settings_folder.h"
#include "platform/sdl/audio/sdl_audio.h"
#include "platform/sdl/window/sdl_view.h"
#include "platform/web/canvas_put.h"
#include "platform/web/page_storage.h"

namespace zor {
namespace {

// The browser's first language, read by the same rule as a locale's name.
Language browser_language() {
    char name[64] = {};
    EM_ASM(
        {
            const first = (navigator.languages && navigator.languages[0]) || navigator.language;
            if (first) stringToUTF8(first, $0, $1);
        },
        name, static_cast<int>(sizeof name));
    return language_of_locale(name, Language::English);
}

class Page {
public:
    Page(Application& app, const PageOptions& options) : app_(app), options_(options) {}

    bool start() {
        set_locale_message_language(language_);
        std::string problem;
        if (!view_.start(problem)) {
            std::cerr << "zorubaton: " << problem << "\n";
            return false;
        }
        session_ = std::make_unique<Session>(app_, session_options(), [](const Clock&) {
            // The page has no synth: each tune plays from the file rendered from it at build
            // time.
            return make_sdl_media_engine({}, TuneFiles::rendered_wave);
        });
        if (options_.merge_stored)
            on_stored_elsewhere([this] { options_.merge_stored(session_->store()); });
        session_->start();
        tell_language();
        follow_room();
        if (!view_.open(session_->step().active_form(), problem, put_on_canvas)) {
            std::cerr << "zorubaton: " << problem << "\n";
            return false;
        }
        return true;
    }

    // One animation frame: what came in since the last and the timers due by now, through the
    // one step, then the frame. False once the game has ended.
    bool frame() {
        follow_room();
        const int64_t now = clock_.now_us();
        // The page hears input only between its frames, and a player sees the game only as
        // the last frame showed it: what came since counts as come then, before the timers
        // that fell due after it (the frame ticks a page's recording counts).
        view_.take_events(events_, last_frame_us_);
        const StepResult r = session_->step().step(events_, now);
        events_.clear();
        last_frame_us_ = now;
        if (r.ended) return false;
        // Fullscreen is the page's own (F11 and its button never reach the game).
        view_.show(session_->step(), r);
        report_scale(session_->step().windowed_scale());
        report_frame_ticks(r.form, now);
        tell_language();
        return true;
    }

private:
    SessionOptions session_options() {
        SessionOptions s;
        s.store_folder = default_store_folder();
        s.program_folder = options_.program_folder;
        s.store_place = options_.store_place;
        s.language = language_;
        s.seed = options_.seed;
        s.same_seed_every_arena = true;
        s.step.keys_as_chosen = true;
        s.step.windowed_scale = [this](int w, int h) { return view_.scale_for(w, h); };
        s.step.scale_chosen = [this](int scale) { view_.choose_scale(session_->step(), scale); };
        s.step.box_buttons = [this](const MessageBoxRequest& request, int w, int h) {
            return view_.lay_out_box(request, w, h);
        };
        return s;
    }

    // The page's own texts follow the language the game's are in: the player's choice wins.
    void tell_language() {
        const Language now = session_->host().language();
        if (told_language_ == now) return;
        told_language_ = now;
        EM_ASM(
            {
                if (Module.zorLanguage) Module.zorLanguage($0 ? "en" : "ja");
            },
            now == Language::English ? 1 : 0);
    }

    // The run's scale follows the room the page gives the canvas, in the display's own pixels,
    // and the display's pixels to the page's.
    void follow_room() {
        int room[2] = {0, 0};  // none told: scale 1
        EM_ASM(
            {
                if (!Module.zorRoom) return;
                const room = Module.zorRoom();
                HEAP32[$0 >> 2] = room[0];
                HEAP32[($0 >> 2) + 1] = room[1];
            },
            room);
        const double ratio = EM_ASM_DOUBLE({ return devicePixelRatio; });
        if (room[0] == room_.w && room[1] == room_.h && ratio == ratio_) return;
        room_ = {room[0], room[1]};
        ratio_ = ratio;
        if (view_.fit(session_->step(), room_, ratio_)) session_->step().refit();
    }

    // The scale the window shows the active screen at, for the page's tests and clicks.
    void report_scale(int scale) {
        if (scale == reported_scale_) return;
        reported_scale_ = scale;
        EM_ASM(
            {
                if (Module.zorScaled) Module.zorScaled($0);
            },
            scale);
    }

    // The active screen's frame-timer runs and whether it is running (a stage clear and the
    // end banner stop it), with the program's time and the page's at that frame: for the
    // page's pacing figure and its tests, which tell a stall the program chose to skip from
    // time lost.
    void report_frame_ticks(const Form* form, int64_t now_us) {
        const Timer* timer = form ? form->frame_timer() : nullptr;
        const uint64_t serial = form ? form->serial() : 0;
        const uint64_t runs = timer ? timer->runs() : 0;
        const bool armed = timer && timer->armed();
        if (serial == reported_serial_ && runs == reported_runs_ && armed == reported_armed_)
            return;
        reported_serial_ = serial;
        reported_runs_ = runs;
        reported_armed_ = armed;
        EM_ASM(
            {
                if (Module.zorFrameTicks)
                    Module.zorFrameTicks(UTF8ToString($0), $1, $2, !!$3, $4, $5);
            },
            form ? form->name().c_str() : "", static_cast<double>(serial),
            static_cast<double>(runs), armed ? 1 : 0,
            static_cast<double>(session_->clock().now_us()) / 1000.0,
            static_cast<double>(now_us) / 1000.0);
    }

    Application& app_;
    PageOptions options_;
    const Language language_ = browser_language();
    SteadyClock clock_;  // the page's real time; the session's clock follows it
    int64_t last_frame_us_ = 0;
    SdlView view_;
    Size room_{-1, -1};
    double ratio_ = 0;
    std::unique_ptr<Session> session_;
    std::vector<StepEvent> events_;
    uint64_t reported_serial_ = 0, reported_runs_ = 0;
    int reported_scale_ = 0;
    bool reported_armed_ = false;
    std::optional<Language> told_language_;
};

Page* running = nullptr;

void end_page() {
    emscripten_cancel_main_loop();
    delete running;  // the audio stops and SDL closes before the page says the game ended
    running = nullptr;
    EM_ASM({
        if (Module.zorEnded) Module.zorEnded();
    });
}

}  // namespace

std::optional<uint64_t> seed_in_page_address() {
    char text[24] = {};
    EM_ASM(
        {
            const seed = new URLSearchParams(location.search).get("seed");
            if (seed) stringToUTF8(seed, $0, $1);
        },
        text, static_cast<int>(sizeof text));
    if (!text[0]) return std::nullopt;
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9') return std::nullopt;
    errno = 0;
    const unsigned long long seed = std::strtoull(text, nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    return seed;
}

int start_page(Application& app, const PageOptions& options) {
    running = new Page(app, options);
    if (!running->start()) {
        delete running;
        running = nullptr;
        return 1;
    }
    emscripten_set_main_loop(
        [] {
            if (!running->frame()) end_page();
        },
        0, false);
    return 0;
}

}  // namespace zor
