// What opening an arena costs: its controls built from the layout and its load sequence run,
// as the hub's button does before every match.
#include <benchmark/benchmark.h>

#include "arena/arena_screen.h"
#include "arena/arena_state.h"
#include "arena/arena_traits.h"
#include "bench/allocation_counter.h"
#include "media/art.h"
#include "media/sprite_bank.h"
#include "module1/module1.h"
#include "platform/forms/host.h"
#include "platform/headless/headless_media.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"

namespace zor {
namespace {

// Builds an ArenaScreen and runs its Form_Load in each iteration, on a manual clock and a fixed
// seed so that the runs are comparable. The host, shared state, sprite bank and records are made
// once and serve all the openings, so their own construction is not measured. The screen is
// destroyed at the end of each pass, inside the timed loop, so the figures include closing it.
void OpenArena(benchmark::State& state, const ArenaTraits& (*traits)()) {
    ManualClock clock;
    HeadlessMediaEngine media{clock};
    Services services;
    services.clock = &clock;
    services.media = &media;
    services.random_seed = [] { return uint64_t{7}; };
    services.now = [] { return DateTime{}; };
    services.program_folder = data_folder("music1.mid");
    Host host{services};
    Module1 shared;
    shared.Opti = {1, 1, 400, 0, 0, 0};
    shared.NewLine = "\r\n";
    SpriteBank bank;
    ArenaRecords records;
    art();
    media.set_recording_commands(false);
    // Read after the setup, so that allocations made by the host, the bank and art() stay out of
    // the count.
    const long before = allocations_so_far();
    for (auto _ : state) {
        ArenaScreen arena(host, traits(), shared, bank, records.Form4, records.random);
        arena.Form_Load();
        benchmark::DoNotOptimize(arena.NANORI.Top);
    }
    // The average divides by the iterations: 50,000 allocations over 1,000 openings would show as
    // 50.
    state.counters["allocations_per_opening"] = benchmark::Counter(
        static_cast<double>(allocations_so_far() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(OpenArena, Versus, versus_traits)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OpenArena, ScoreTrial, score_trial_traits)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zor
