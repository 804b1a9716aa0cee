#include "platform/sdl/audio/synth_hooks.h"

#include <cstdlib>

// A page links no shared library, so there is nothing to look up there.
#if __has_include(<dlfcn.h>) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define ZOR_HAVE_DLFCN 1
#endif

namespace zor {
namespace {

// FluidSynth's own levels: panic, error, warning; information and debugging stay as they are.
constexpr int kLoudestLevels = 3;

using LogFunction = void (*)(int level, const char* message, void* data);
using SetLogFunction = LogFunction (*)(int level, LogFunction function, void* data);

struct Installed {
    SynthMessageSink sink = nullptr;
    void* data = nullptr;
    LogFunction previous[kLoudestLevels] = {};
    bool on = false;
};
Installed installed;

void forward(int, const char* message, void*) {
    if (installed.sink) installed.sink(message ? message : "", installed.data);
}

// The library already in the process (SDL_mixer links it or has loaded it); never loaded here.
void* loaded(const char* soname) {
#ifdef ZOR_HAVE_DLFCN
    return dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
#else
    (void)soname;
    return nullptr;
#endif
}

void* symbol(void* library, const char* name) {
#ifdef ZOR_HAVE_DLFCN
    return library ? dlsym(library, name) : nullptr;
#else
    (void)library;
    (void)name;
    return nullptr;
#endif
}

SetLogFunction set_log_function() {
    static void* const library = loaded("libfluidsynth.so.3");
    return reinterpret_cast<SetLogFunction>(symbol(library, "fluid_set_log_function"));
}

}  // namespace

void install_synth_sink(SynthMessageSink sink, void* data) {
    const SetLogFunction set = set_log_function();
    if (!set) return;
    installed.sink = sink;
    installed.data = data;
    if (installed.on) return;
    for (int level = 0; level < kLoudestLevels; ++level)
        installed.previous[level] = set(level, forward, nullptr);
    installed.on = true;
}

void remove_synth_sink() {
    if (!installed.on) return;
    if (const SetLogFunction set = set_log_function())
        for (int level = 0; level < kLoudestLevels; ++level)
            set(level, installed.previous[level], nullptr);
    installed = {};
}

void limit_synth_threads() {
    thread_local bool limited = false;
    if (limited) return;
    limited = true;
    const char* chosen = std::getenv("OMP_NUM_THREADS");
    if (chosen && *chosen) return;
    static void* const library = loaded("libgomp.so.1");
    using SetThreads = void (*)(int);
    if (const auto set = reinterpret_cast<SetThreads>(symbol(library, "omp_set_num_threads")))
        set(1);
}

}  // namespace zor
