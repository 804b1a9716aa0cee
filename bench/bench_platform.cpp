// What a frame and an idle pass of the loop cost.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/game_bed.h"
#include "platform/forms/appearance_hash.h"
#include "platform/forms/control.h"
#include "platform/forms/core_step.h"
#include "platform/forms/host.h"
#include "platform/forms/keys.h"
#include "platform/forms/timer.h"
#include "platform/os/clock.h"
#include "platform/sdl/draw/offscreen_canvas.h"

namespace zor {
namespace {

using Bed = GameBed;

void DrawTitleScreenAtScale2(benchmark::State& state) {
    Bed bed;
    Form& form = *bed.host.active_form();
    OffscreenCanvas canvas(static_cast<int>(form.ScaleWidth / 15 * 2),
                           static_cast<int>(form.ScaleHeight / 15 * 2));
    if (!canvas.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    canvas.draw(form, 2);  // warm the texture and text caches, as the first frame does
    const long before = allocations_so_far();
    for (auto _ : state) canvas.draw(form, 2);
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations_so_far() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(DrawTitleScreenAtScale2)->Unit(benchmark::kMicrosecond);

// What the window pays after each handler to learn whether anything visible changed.
void AppearanceHashOfTitleScreen(benchmark::State& state) {
    Bed bed;
    const Form& form = *bed.host.active_form();
    const long before = allocations_so_far();
    for (auto _ : state) benchmark::DoNotOptimize(appearance_hash(form));
    state.counters["allocations"] = static_cast<double>(allocations_so_far() - before);
}
BENCHMARK(AppearanceHashOfTitleScreen)->Unit(benchmark::kNanosecond);

// Under the help the hub's 64 Hz timer runs on: one run and the check that finds nothing shown
// changed, which is all the game itself adds to each of those wake-ups.
void HubTimerRunUnderTheHelp(benchmark::State& state) {
    Bed bed;
    bed.host.click(*bed.host.active_form()->find_control("Command2"));
    bed.host.key_down(kKeyF1, 0);
    const Form& help = *bed.host.active_form();
    const long before = allocations_so_far();
    for (auto _ : state) {
        bed.clock.set_us(*bed.host.next_due_us());
        bed.host.run_one_due_timer();
        benchmark::DoNotOptimize(appearance_hash(help));
    }
    state.counters["allocations"] = static_cast<double>(allocations_so_far() - before);
}
BENCHMARK(HubTimerRunUnderTheHelp)->Unit(benchmark::kNanosecond);

// The hub's banner changes its size on every tick: one tick and the frame it makes (whole, or
// only the changed parts as the window draws it).
void HubPulseTickAndFrameAtScale2(benchmark::State& state, bool changes_only) {
    Bed bed;
    Control* start = bed.host.active_form()->find_control("Command2");
    bed.host.click(*start);
    Form& hub = *bed.host.active_form();
    OffscreenCanvas canvas(static_cast<int>(hub.ScaleWidth / 15 * 2),
                           static_cast<int>(hub.ScaleHeight / 15 * 2));
    if (!canvas.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    auto tick_and_draw = [&] {
        bed.clock.set_us(*bed.host.next_due_us());
        bed.host.run_one_due_timer();
        if (changes_only)
            canvas.draw_changes(hub, 2);
        else
            canvas.draw(hub, 2);
    };
    for (int i = 0; i < 56; ++i) tick_and_draw();  // every size of one cycle, once
    const long before = allocations_so_far();
    for (auto _ : state) tick_and_draw();
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations_so_far() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(HubPulseTickAndFrameAtScale2, Whole, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HubPulseTickAndFrameAtScale2, ChangedParts, true)->Unit(benchmark::kMicrosecond);

void HostPassWithNothingDue(benchmark::State& state) {
    Bed bed;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bed.step.step(bed.clock.now_us()));
    }
}
BENCHMARK(HostPassWithNothingDue)->Unit(benchmark::kNanosecond);

// A pass of the desktop's step on the hub: a key no screen uses, the banner pulse when due, and
// the check whether a frame is needed, as the window runs it between two waits.
void DesktopStepOnTheHub(benchmark::State& state) {
    Bed bed;
    bed.host.click(*bed.host.active_form()->find_control("Command2"));
    CoreStep desktop(bed.host);
    const StepEvent key[] = {StepEvent::key_down('Q')};
    const long before = allocations_so_far();
    int64_t frames = 0;
    for (auto _ : state) {
        bed.clock.advance_us(1000);
        const StepResult r = desktop.step(key, bed.clock.now_us());
        frames += r.frame != Frame::None;
    }
    state.counters["allocations_per_step"] = benchmark::Counter(
        static_cast<double>(allocations_so_far() - before), benchmark::Counter::kAvgIterations);
    state.counters["frames_per_step"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(DesktopStepOnTheHub)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace zor
