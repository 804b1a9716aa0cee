/*
 * Looks up FluidSynth and OpenMP functions by symbol name and does nothing where a symbol is not
 * found. Diverting installs one forwarder for the three loudest log levels and saves what it
 * replaces in `diverted`, the state that forwarding and restoring read. The thread limit stands
 * apart and keeps its own flag per thread.
 */
#include "platform/sdl/audio/synth_hooks.h"

#include <cstdlib>

#include "platform/sdl/audio/loaded_library.h"

namespace zor {
namespace {

// FluidSynth's own levels: panic, error, warning; information and debugging stay as they are.
constexpr int kLoudestLevels = 3;

using LogFunction = void (*)(int level, const char* message, void* data);
using SetLogFunction = LogFunction (*)(int level, LogFunction function, void* data);

struct Diverted {
    SynthMessageSink sink = nullptr;
    void* data = nullptr;
    LogFunction previous[kLoudestLevels] = {};
    bool on = false;
};
Diverted diverted;

void forward(int, const char* message, void*) {
    if (diverted.sink) diverted.sink(message ? message : "", diverted.data);
}

SetLogFunction set_log_function() {
    static void* const library = loaded_library("libfluidsynth.so.3");
    return reinterpret_cast<SetLogFunction>(library_symbol(library, "fluid_set_log_function"));
}

}  // namespace

void divert_synth_messages(SynthMessageSink sink, void* data) {
    const SetLogFunction set = set_log_function();
    if (!set) return;
    diverted.sink = sink;
    diverted.data = data;
    // Already installed: only the sink and its data change. Installing again would save `forward`
    // as its own predecessor, and restoring could no longer put the synth's function back.
    if (diverted.on) return;
    for (int level = 0; level < kLoudestLevels; ++level)
        diverted.previous[level] = set(level, forward, nullptr);
    diverted.on = true;
}

void restore_synth_messages() {
    if (!diverted.on) return;
    if (const SetLogFunction set = set_log_function())
        for (int level = 0; level < kLoudestLevels; ++level)
            set(level, diverted.previous[level], nullptr);
    diverted = {};
}

void limit_synth_load_threads() {
    // OpenMP keeps this setting per calling thread, so each loading thread has to call here
    // itself.
    thread_local bool limited = false;
    if (limited) return;
    limited = true;
    const char* chosen = std::getenv("OMP_NUM_THREADS");
    if (chosen && *chosen) return;
    static void* const library = loaded_library("libgomp.so.1");
    using SetThreads = void (*)(int);
    if (const auto set =
            reinterpret_cast<SetThreads>(library_symbol(library, "omp_set_num_threads")))
        set(1);
}

}  // namespace zor
