// How fast the headless driver's loop simulates watch-mode matches: the game from its hub on a
// virtual clock, the versus and score-trial screens taking turns, as `ticks` runs them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/allocation_counter.h"
#include "bench/game_bed.h"
#include "platform/forms/host.h"
#include "platform/forms/timer.h"
#include "platform/headless/headless_media.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "platform/os/settings_store.h"

namespace zor {
namespace {

struct Game : GameBed {
    int matches = 0;

    Game() { host.click(*host.active_form()->find_control("Command2")); }
    // One step of the driver's loop; from the hub, the next watch match.
    uint64_t advance() {
        Form* form = host.active_form();
        if (form->name() == "Form2") {
            host.click(*form->find_control(matches++ % 2 ? "Command5" : "Command4"));
            form = host.active_form();
        }
        const Timer* frame = form->frame_timer();
        const uint64_t before = frame->runs();
        const uint64_t serial = form->serial();
        if (const auto next = step.result().wake_us) step.step(*next);
        media.clear_cues();
        return host.is_loaded(serial) ? frame->runs() - before : 0;
    }
};

void WatchMatchesOnTheDriversLoop(benchmark::State& state) {
    Game game;
    uint64_t ticks = 0;
    const long before = allocations_so_far();
    for (auto _ : state) ticks += game.advance();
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
