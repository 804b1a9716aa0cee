// The game on a manual clock and headless media, opened at its title screen, with a store in a
// scratch folder: what the benchmarks of whole screens and matches stand on.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/zor_application.h"
#include "platform/forms/core_step.h"
#include "platform/forms/host.h"
#include "platform/headless/headless_media.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "platform/os/settings_store.h"

namespace zor {

struct GameBed {
    std::string folder = scratch_folder();
    ManualClock clock;
    HeadlessMediaEngine media{clock};
    SettingsStore store{folder};
    Host host{services()};
    CoreStep step{host, StepSettings::without_frames()};
    ZorApplication app;

    static std::string scratch_folder() {
        const auto dir =
            std::filesystem::temp_directory_path() / ("zor-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir.string();
    }
    Services services() {
        Services s;
        s.clock = &clock;
        s.media = &media;
        s.store = &store;
        s.random_seed = [this] { return static_cast<uint64_t>(clock.now_us() / 1000); };
        s.now = [] { return DateTime{}; };
        s.program_folder = data_folder("music1.mid");
        return s;
    }
    GameBed() {
        media.set_recording_commands(false);  // a long run must not log every command
        app.register_forms(host);
        step.start(app.first_form());
    }
    ~GameBed() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

}  // namespace zor
