// The program's services, built in one place for every host: the program's clock, the store,
// the seed each arena draws from, the dates the game shows, the recorder, and the host and its
// core step over them. A host adds only its media, its window and its loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/formats/language.h"
#include "platform/forms/core_step.h"
#include "platform/forms/host.h"
#include "platform/os/clock.h"
#include "platform/os/date_time.h"
#include "platform/os/settings_store.h"

namespace zor {

class Application;
class InputRecorder;
class MediaEngine;

struct SessionOptions {
    std::string store_folder;  // empty: nothing is read or saved
    SettingsStore::Reporter store_reporter;
    std::string program_folder;  // where the media files lie
    // Where the settings are kept, in the player's words and language; none: the settings
    // file's path.
    std::function<std::string(Language)> store_place;
    Language language = Language::Japanese;  // of what the port adds to the game
    // Each arena seeds its random source from this plus the program's time in ms, so that a
    // run replays; none: the wall clock's at start.
    std::optional<uint64_t> seed;
    // The page's address seed: every arena draws from it alike.
    bool same_seed_every_arena = false;
    // The dates the game writes: from this moment on the program's clock (a run that replays),
    // or none: the wall clock's.
    std::optional<DateTime> start_time;
    // The run is written as a script of the driver as it goes (the start time then follows the
    // program's clock from now).
    bool record = false;
    StepSettings step;
};

class Session {
public:
    using MediaFactory = std::function<std::unique_ptr<MediaEngine>(const Clock& program_clock)>;

    Session(Application& app, SessionOptions options, const MediaFactory& make_media);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the application's first screen.
    void start();

    CoreStep& step() { return *step_; }
    const CoreStep& step() const { return *step_; }
    Host& host() { return *host_; }
    const Host& host() const { return *host_; }
    Application& application() { return app_; }
    MediaEngine& media() { return *media_; }
    SettingsStore& store() { return store_; }
    const ManualClock& clock() const { return clock_; }
    // The recorder of a run asked to be recorded; none otherwise.
    InputRecorder* recorder() const { return recorder_.get(); }
    uint64_t seed() const { return seed_; }
    DateTime start_time() const { return start_time_; }
    // The driver's options that make its run this one: `--seed N --now "..."`.
    std::string replay_args() const;

private:
    Services services();

    Application& app_;
    SessionOptions options_;
    ManualClock clock_;  // the program's time: moved by the step, on real time or by hand
    uint64_t seed_;
    DateTime start_time_;
    SettingsStore store_;
    std::unique_ptr<MediaEngine> media_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<InputRecorder> recorder_;
    std::unique_ptr<CoreStep> step_;
};

}  // namespace zor
