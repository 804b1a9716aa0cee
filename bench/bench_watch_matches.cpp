// How fast the headless driver's loop simulates watch-mode matches: the game from its hub on a
// virtual clock, the versus and score-trial screens taking turns, as `ticks` runs them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/zor_application.h"
#include "bench/allocation_counter.h"
#include "platform/clock.h"
#include "platform/headless/headless_media.h"
#include "platform/host.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/timer.h"

namespace zor {
namespace {

struct Game {
    std::string folder = scratch();
    ManualClock clock;
    HeadlessMediaEngine media{clock};
    SettingsStore store{folder};
    Host host{services()};
    ZorApplication app;
    int matches = 0;

    static std::string scratch() {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("zor-bench-watch-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir.string();
    }
    Services services() {
        Services s;
        s.clock = &clock;
        s.media = &media;
        s.store = &store;
        s.random_seed = [this] { return static_cast<uint64_t>(clock.now_us() / 1000); };
        s.now = [] { return DateTime{}; };
        s.program_folder = data_folder("music1.mid");
        return s;
    }
    Game() {
        media.set_recording_commands(false);
        app.register_forms(host);
        host.start(app.first_form());
        host.click(*host.active_form()->find_control("Command2"));
    }
    ~Game() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // One step of the driver's loop; from the hub, the next watch match.
    uint64_t step() {
        Form* form = host.active_form();
        if (form->name() == "Form2") {
            host.click(*form->find_control(matches++ % 2 ? "Command5" : "Command4"));
            form = host.active_form();
        }
        const Timer* frame = form->frame_timer();
        const uint64_t before = frame->runs();
        const uint64_t serial = form->serial();
        if (const auto next = host.next_due_us(); next && *next > clock.now_us())
            clock.set_us(*next);
        host.run_one_due_timer();
        media.clear_cues();
        return host.is_loaded(serial) ? frame->runs() - before : 0;
    }
};

void WatchMatchesOnTheDriversLoop(benchmark::State& state) {
    Game game;
    uint64_t ticks = 0;
    const long before = allocations_so_far();
    for (auto _ : state) ticks += game.step();
    state.counters["frame_ticks_per_second"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["matches"] = game.matches;
    state.counters["allocations_per_frame_tick"] =
        benchmark::Counter(static_cast<double>(allocations_so_far() - before) /
                           static_cast<double>(ticks ? ticks : 1));
}
BENCHMARK(WatchMatchesOnTheDriversLoop)->MinTime(2.0);

}  // namespace
}  // namespace zor
