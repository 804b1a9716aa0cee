// What a frame and an idle pass of the loop cost.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/test_form.h"
#include "platform/clock.h"
#include "platform/headless/headless_media.h"
#include "platform/host.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/timer.h"

// Counts the program's allocations, so a benchmark can show that a frame makes none.
static std::atomic<long> g_allocations{0};
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC pairs the inlined new with free() and warns, though both sides are these two.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace zor {
namespace {

struct Bed {
    ManualClock clock;
    HeadlessMediaEngine media{clock};
    Host host{services()};
    TestApplication app;
    Services services() {
        Services s;
        s.clock = &clock;
        s.media = &media;
        return s;
    }
    Bed() {
        app.register_forms(host);
        host.start(app.first_form());
    }
};

void DrawTestFormAtScale2(benchmark::State& state) {
    Bed bed;
    Form& form = *bed.host.active_form();
    OffscreenCanvas canvas(static_cast<int>(form.ScaleWidth / 15 * 2),
                           static_cast<int>(form.ScaleHeight / 15 * 2));
    if (!canvas.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    canvas.draw(form, 2);  // warm the texture and text caches, as the first frame does
    const long before = g_allocations;
    for (auto _ : state) canvas.draw(form, 2);
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(DrawTestFormAtScale2)->Unit(benchmark::kMicrosecond);

void HostPassWithNothingDue(benchmark::State& state) {
    Bed bed;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bed.host.next_due_us());
        benchmark::DoNotOptimize(bed.host.run_due_timers());
    }
}
BENCHMARK(HostPassWithNothingDue)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace zor
