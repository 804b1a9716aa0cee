// What a match costs: a frame tick of the logic, and an arena frame drawn by the software
// renderer.
#include <benchmark/benchmark.h>

#include "arena/arena_screen.h"
#include "arena/arena_state.h"
#include "arena/register_arenas.h"
#include "bench/allocation_counter.h"
#include "media/art.h"
#include "media/sprite_bank.h"
#include "module1/module1.h"
#include "platform/forms/host.h"
#include "platform/forms/twips.h"
#include "platform/headless/headless_media.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "platform/sdl/draw/offscreen_canvas.h"

namespace zor {
namespace {

// A watch-mode match on one screen, with the bar held in the middle so that it never ends.
struct Match {
    ManualClock clock;
    HeadlessMediaEngine media{clock};
    Host host{services()};
    Module1 shared;
    SpriteBank bank;
    ArenaRecords records;
    ArenaScreen* arena = nullptr;

    Services services() {
        Services s;
        s.clock = &clock;
        s.media = &media;
        s.random_seed = [] { return uint64_t{7}; };
        s.now = [] { return DateTime{}; };
        s.program_folder = data_folder("music1.mid");
        return s;
    }
    explicit Match(const char* screen) {
        art();
        shared.Opti = {1, 1, 400, 0, 0, 0};
        shared.NewLine = "\r\n";
        shared.WatchMode = 1;
        media.set_recording_commands(false);
        register_arenas(host, shared, bank, records);
        arena = static_cast<ArenaScreen*>(&host.show(screen));
    }
    void tick() {
        arena->state().bar[0] = arena->state().bar[1] / 2;
        arena->state().ballsLeft = 5;
        clock.advance_us(15625);
        arena->Timer1_Timer();
        media.clear_cues();
        if (arena->Timer3.due_us() <= clock.now_us()) {
            arena->Timer3.fired(clock.now_us());
            arena->Timer3_Timer();
        }
    }
};

void FrameTick(benchmark::State& state, const char* screen) {
    Match m(screen);
    for (int i = 0; i < 2000; ++i) m.tick();  // past the first tune cue and every first lookup
    const long before = allocations_so_far();
    for (auto _ : state) m.tick();
    state.counters["allocations_per_tick"] = benchmark::Counter(
        static_cast<double>(allocations_so_far() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(FrameTick, Versus, "Form4")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(FrameTick, ScoreTrial, "Form6")->Unit(benchmark::kNanosecond);

// playing: a tick between frames, so new captions (scores, chains) enter the text cache now
// and then; still: the same scene again, which must cost no allocation at all.
// changes_only: as the window draws, only the parts that changed since the frame before.
void DrawArena(benchmark::State& state, const char* screen, bool playing,
               bool changes_only = false) {
    const int scale = static_cast<int>(state.range(0));
    Match m(screen);
    for (int i = 0; i < 300; ++i) m.tick();
    OffscreenCanvas canvas(static_cast<int>(px_ceil(m.arena->ScaleWidth, scale)),
                           static_cast<int>(px_ceil(m.arena->ScaleHeight, scale)));
    if (!canvas.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    // Warm: every walker frame, caption and chain label has been drawn once.
    for (int i = 0; i < 200; ++i) {
        m.tick();
        canvas.draw(*m.arena, scale);
    }
    const long before = allocations_so_far();
    for (auto _ : state) {
        if (playing) m.tick();
        if (changes_only)
            canvas.draw_changes(*m.arena, scale);
        else
            canvas.draw(*m.arena, scale);
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations_so_far() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(DrawArena, Versus, "Form4", true)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawArena, ScoreTrial, "Form6", true)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawArena, VersusChangedParts, "Form4", true, true)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawArena, ScoreTrialChangedParts, "Form6", true, true)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawArena, VersusStill, "Form4", false)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zor
