// Opening the high-score screen when the store holds a date text as long as it accepts.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/game_bed.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/sdl/draw/offscreen_canvas.h"
#include "platform/sdl/text/font_measure.h"
#include "platform/sdl/text/text_layout.h"

namespace zor {
namespace {

// The store takes at most 960 KiB of settings; the rest of the file is this little.
constexpr size_t kLargestAccepted = 960u << 10;
constexpr size_t kOtherKeys = 256;

void write_store(const std::string& folder, size_t date_length, bool spaces) {
    const std::string piece = spaces ? "2026/12/20 12:00:00 " : "2026/12/20-12:00:00-";
    std::string date;
    date.reserve(date_length + piece.size());
    while (date.size() < date_length) date += piece;
    date.resize(date_length);
    std::ofstream(folder + "/ZOR.ini", std::ios::binary)
        << "[1]\nopti0=1\nopti1=1\nopti2=400\nHI0=1200\nHIc0=" << date << "\n";
}

// From the hub's button to the first whole frame of the screen at scale 4.
void OpenHighScoresAtScale4(benchmark::State& state, bool spaces) {
    const size_t length = static_cast<size_t>(state.range(0));
    write_store(GameBed::scratch_folder(), length, spaces);
    GameBed bed;
    bed.host.click(*bed.host.active_form()->find_control("Command2"));  // title to hub
    for (auto _ : state) {
        state.PauseTiming();
        OffscreenCanvas canvas(312 * 4, 169 * 4);  // a fresh one: nothing cached
        if (!canvas.ok()) {
            state.SkipWithError("no software renderer");
            return;
        }
        state.ResumeTiming();
        bed.host.click(*bed.host.active_form()->find_control("Com(3)"));
        Form& scores = *bed.host.active_form();
        canvas.draw(scores, 4);
        state.PauseTiming();
        if (scores.find_control("Text1")->Caption.size() < length) {
            state.SkipWithError("the store did not keep the long date text");
            return;
        }
        bed.host.click(*scores.find_control("Command1"));  // back to the hub, which saves
        state.ResumeTiming();
    }
    state.counters["date_chars"] = static_cast<double>(length);
}
BENCHMARK_CAPTURE(OpenHighScoresAtScale4, DateWithSpaces, true)
    ->Arg(16 << 10)
    ->Arg(kLargestAccepted - kOtherKeys)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(OpenHighScoresAtScale4, DateWithoutSpaces, false)
    ->Arg(16 << 10)
    ->Arg(kLargestAccepted - kOtherKeys)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The whole of such a text laid out in the list's font and width at scale 4 (as a message box
// would lay out a text it shows whole): the time grows with the length, not its square.
void LayOutWholeDateText(benchmark::State& state) {
    FontMeasure fonts;
    if (!fonts.ok()) {
        state.SkipWithError("no font covers Japanese");
        return;
    }
    const FitCount fit = fonts.fit(Font{"ＭＳ ゴシック", 9}, 4);
    std::string text;
    while (text.size() < static_cast<size_t>(state.range(0))) text += "2026/12/20 12:00:00 ";
    size_t lines = 0;
    for (auto _ : state) lines = layout_lines(fit, text, 249 * 4).size();
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(LayOutWholeDateText)
    ->Arg(60 << 10)
    ->Arg(240 << 10)
    ->Arg(kLargestAccepted - kOtherKeys)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
