// What a frame and an idle pass of the loop cost.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "app/test_form.h"
#include "platform/appearance_hash.h"
#include "platform/clock.h"
#include "platform/headless/headless_media.h"
#include "platform/host.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/timer.h"

// Counts every heap allocation of the process at malloc's level, so that C code (SDL, FreeType)
// is counted as well as C++ new.
static std::atomic<long> g_allocations{0};
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t size) {
    ++g_allocations;
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    ++g_allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    ++g_allocations;
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
    ++g_allocations;
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    ++g_allocations;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    ++g_allocations;
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : ENOMEM;
}
void free(void* p) {
    __libc_free(p);
}
}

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

// What the window pays after each handler to learn whether anything visible changed.
void AppearanceHashOfTestForm(benchmark::State& state) {
    Bed bed;
    const Form& form = *bed.host.active_form();
    const long before = g_allocations;
    for (auto _ : state) benchmark::DoNotOptimize(appearance_hash(form));
    state.counters["allocations"] = static_cast<double>(g_allocations - before);
}
BENCHMARK(AppearanceHashOfTestForm)->Unit(benchmark::kNanosecond);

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
