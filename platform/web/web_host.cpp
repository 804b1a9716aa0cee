#include "platform/web/web_host.h"

#include <emscripten.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/core_step.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/forms/timer.h"
#include "platform/os/clock.h"
#include "platform/os/date_time.h"
#include "platform/os/settings_store.h"
#include "platform/sdl/audio/sdl_audio.h"
#include "platform/sdl/window/sdl_view.h"
#include "platform/web/page_storage.h"

namespace zor {
namespace {

// Timer runs later than this are a stall, not a frame's lateness.
constexpr int64_t kCatchUpUs = 100'000;

class Page {
public:
    Page(Application& app, const PageOptions& options)
        : app_(app), options_(options), store_(default_store_folder()) {}

    bool start() {
        std::string problem;
        if (!view_.start(problem)) {
            std::cerr << "zorubaton: " << problem << "\n";
            return false;
        }
        // The page has no synth: each tune plays from the WAVE rendered from it at build time.
        media_ = make_sdl_media_engine({}, TuneFiles::rendered_wave);
        host_ = std::make_unique<Host>(services());
        step_ = std::make_unique<CoreStep>(*host_, step_settings());
        if (options_.merge_stored) on_stored_elsewhere([this] { options_.merge_stored(store_); });
        app_.register_forms(*host_);
        step_->start(app_.first_form());
        if (!view_.open(*host_, problem)) {
            std::cerr << "zorubaton: " << problem << "\n";
            return false;
        }
        return true;
    }

    // One animation frame: what came in since the last, the timers due by now, the frame.
    // False once the game has ended.
    bool frame() {
        view_.take_events(events_);
        for (const StepEvent& e : events_) {
            if (step_->ended()) break;
            step_->handle(e);
        }
        events_.clear();
        // The display's frames come at 60 Hz and the frame tick at 64: a run that falls one
        // frame late is caught up at its own due time, where a run asked for at "now" would be
        // taken for a stall and dropped. Runs further behind than that are a stall (a hidden
        // tab), and the timers pick up their rhythm from now.
        const int64_t now = clock_.now_us();
        for (auto due = host_->next_due_us(); due && *due <= now && now - *due < kCatchUpUs;
             due = host_->next_due_us())
            if (!step_->run_next_timer(*due)) break;  // a box waits, or the game ended
        step_->run_timers_up_to(now);
        const StepResult r = step_->result();
        if (r.ended) return false;
        // Fullscreen is the page's own (F11 and its button never reach the game).
        view_.show(*step_, *host_, r);
        report_frame_ticks();
        return true;
    }

private:
    Services services() {
        Services s;
        s.clock = &clock_;
        s.media = media_.get();
        s.store = &store_;
        s.program_folder = options_.program_folder;
        s.store_place = options_.store_place;
        s.random_seed = [seed = options_.seed] {
            if (seed) return *seed;
            return static_cast<uint64_t>(
                std::chrono::system_clock::now().time_since_epoch().count());
        };
        s.now = [] { return local_now(); };
        return s;
    }

    StepSettings step_settings() {
        StepSettings s;
        s.box_buttons = [this](const MessageBoxRequest& request, int w, int h) {
            return view_.lay_out_box(request, w, h);
        };
        return s;
    }

    // The active screen's frame-timer runs and whether it is running (a stage clear and the
    // end banner stop it), for the page's pacing figure and its tests.
    void report_frame_ticks() {
        const Form* form = host_->active_form();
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
                if (Module.zorFrameTicks) Module.zorFrameTicks(UTF8ToString($0), $1, $2, !!$3);
            },
            form ? form->name().c_str() : "", static_cast<double>(serial),
            static_cast<double>(runs), armed ? 1 : 0);
    }

    Application& app_;
    PageOptions options_;
    SteadyClock clock_;
    SettingsStore store_;
    SdlView view_;
    std::unique_ptr<MediaEngine> media_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<CoreStep> step_;
    std::vector<StepEvent> events_;
    uint64_t reported_serial_ = 0, reported_runs_ = 0;
    bool reported_armed_ = false;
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
