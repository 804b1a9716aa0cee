// What opening the first match costs on the desktop's media engine (SDL's audio driver as the
// environment says; dummy in bench/run): the game is started at its title, which waits WAIT ms
// as a player would, then the versus arena opens and its first frame tick cues the tune.
//
//   zor_first_match [--wait MS]
//
// One line of key=value pairs: how long the arena's opening and its first tick took, how many
// threads the process has after it, and the CPU the process used from start to then.
// OMP_NUM_THREADS=$(nproc) gives the synth's loading team back its size of before.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/zor_application.h"
#include "media/art.h"
#include "platform/forms/core_step.h"
#include "platform/forms/host.h"
#include "platform/forms/media_device.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "platform/os/settings_store.h"
#include "platform/sdl/audio/sdl_audio.h"

namespace {

double ms_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

double cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 +
           usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3;
}

int threads() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    int wait_ms = 1000;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--wait") && i + 1 < argc) {
            wait_ms = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: zor_first_match [--wait MS]\n");
            return 2;
        }
    }
    const std::string store_dir =
        (std::filesystem::temp_directory_path() / ("zor-first-match-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(store_dir);
    zor::art();
    zor::SteadyClock clock;
    zor::SettingsStore store(store_dir);
    std::unique_ptr<zor::MediaEngine> media = zor::make_sdl_media_engine();
    zor::Services s;
    s.clock = &clock;
    s.media = media.get();
    s.store = &store;
    s.random_seed = [] { return uint64_t{7}; };
    s.now = [] { return zor::DateTime{}; };
    s.program_folder = zor::data_folder("music1.mid");
    double open_ms = 0, tick_ms = 0;
    int thread_count = 0;
    double cpu = 0;
    {
        zor::Host host(s);
        zor::CoreStep step(host, zor::StepSettings::without_frames());
        zor::ZorApplication app;
        app.register_forms(host);
        step.start(app.first_form());
        std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
        app.shared().Opti[0] = 1;  // the tune on, as the options screen leaves it by default
        const auto opened = std::chrono::steady_clock::now();
        host.show("Form4");
        open_ms = ms_since(opened);
        // The first frame tick, when it falls due: it cues the tune.
        while (host.next_due_us() && *host.next_due_us() > clock.now_us())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto ticked = std::chrono::steady_clock::now();
        step.step(clock.now_us());
        tick_ms = ms_since(ticked);
        thread_count = threads();
        cpu = cpu_ms();
    }
    media.reset();
    std::filesystem::remove_all(store_dir);
    std::printf("wait_ms=%d open_ms=%.2f first_tick_ms=%.2f match_ms=%.2f threads=%d cpu_ms=%.1f\n",
                wait_ms, open_ms, tick_ms, open_ms + tick_ms, thread_count, cpu);
    return 0;
}
