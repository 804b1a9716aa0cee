// What the rendered texts hold through a watched versus match to its end banner at scale 4,
// whose caption takes a new colour every 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/game_bed.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/sdl/draw/offscreen_canvas.h"

namespace zor {
namespace {

void TextCacheThroughAWatchedMatchAtScale4(benchmark::State& state, bool recolour) {
    size_t peak = 0, at_banner_end = 0;
    for (auto _ : state) {
        GameBed bed;
        bed.host.click(*bed.host.active_form()->find_control("Command2"));  // title to hub
        bed.host.click(*bed.host.active_form()->find_control("Command4"));  // watch versus
        Form* arena = bed.host.active_form();
        OffscreenCanvas canvas(static_cast<int>(arena->ScaleWidth / 15 * 4),
                               static_cast<int>(arena->ScaleHeight / 15 * 4), recolour);
        if (!canvas.ok()) {
            state.SkipWithError("no software renderer");
            return;
        }
        canvas.draw(*arena, 4);
        while (bed.host.active_form() == arena) {
            bed.clock.set_us(*bed.host.next_due_us());
            bed.host.run_one_due_timer();
            if (bed.host.active_form() != arena) break;
            canvas.draw_changes(*arena, 4);
            at_banner_end = canvas.text_cache_bytes();
            peak = std::max(peak, at_banner_end);
        }
    }
    state.counters["peak_text_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["at_end_MB"] = static_cast<double>(at_banner_end) / 1e6;
}
BENCHMARK_CAPTURE(TextCacheThroughAWatchedMatchAtScale4, Recoloured, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(TextCacheThroughAWatchedMatchAtScale4, OneTextureAColour, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The texts of each menu screen at scale 4, the hub through a whole cycle of its pulsing banner:
// what the cache's bound must hold so that no screen renders its texts anew every frame.
void TextCacheOfTheMenusAtScale4(benchmark::State& state) {
    for (auto _ : state) {
        GameBed bed;
        auto measure = [&](const char* name, int ticks) {
            Form& form = *bed.host.active_form();
            OffscreenCanvas canvas(static_cast<int>(form.ScaleWidth / 15 * 4),
                                   static_cast<int>(form.ScaleHeight / 15 * 4));
            canvas.draw(form, 4);
            for (int i = 0; i < ticks; ++i) {
                bed.clock.set_us(*bed.host.next_due_us());
                bed.host.run_one_due_timer();
                canvas.draw_changes(form, 4);
            }
            state.counters[std::string(name) + "_MB"] =
                static_cast<double>(canvas.text_cache_bytes()) / 1e6;
        };
        measure("title", 0);
        bed.host.click(*bed.host.active_form()->find_control("Command2"));
        measure("hub", 56);
        bed.host.click(*bed.host.active_form()->find_control("Com(2)"));
        measure("options", 0);
        bed.host.click(*bed.host.active_form()->find_control("iii(1)"));
        bed.host.click(*bed.host.active_form()->find_control("Com(3)"));
        measure("high_scores", 0);
        bed.host.key_down(112, 0);  // F1
        measure("help", 0);
    }
}
BENCHMARK(TextCacheOfTheMenusAtScale4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zor
