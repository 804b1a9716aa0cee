/*
 * Builds the clock, store and media first, then the host over them, then the optional recorder and
 * the core step over the host. The application registers its forms last, and start opens the first
 * one. The seed and start time are fixed at construction, so replay_args can describe the run from
 * the beginning.
 */
#include "platform/forms/session.h"

#include <chrono>

#include "platform/forms/application.h"
#include "platform/forms/input_recorder.h"
#include "platform/forms/media_device.h"

namespace zor {
namespace {
uint64_t wall_clock_seed() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}
}  // namespace

// Members are initialised in their declared order: the media factory gets a clock that already
// exists.
Session::Session(Application& app, SessionOptions options, const MediaFactory& make_media)
    : app_(app),
      options_(std::move(options)),
      seed_(options_.seed.value_or(wall_clock_seed())),
      start_time_(options_.start_time.value_or(local_now())),
      store_(options_.store_folder, options_.store_reporter),
      media_(make_media(clock_)) {
    host_ = std::make_unique<Host>(services());
    StepSettings step = options_.step;
    if (options_.record) {
        // Made before the step, which receives its observer on construction.
        recorder_ = std::make_unique<InputRecorder>(*host_, replay_args());
        step.observer = recorder_.get();
    }
    step_ = std::make_unique<CoreStep>(*host_, std::move(step));
    app_.register_forms(*host_);
}

Session::~Session() {
    // The screens go before the services they hold references to.
    step_.reset();
    recorder_.reset();
    host_.reset();
}

void Session::start() {
    step_->start(app_.first_form());
}

std::string Session::replay_args() const {
    return "--seed " + std::to_string(seed_) + " --now \"" + date_text(start_time_) + " " +
           time_text(start_time_) + "\"";
}

Services Session::services() {
    Services s;
    s.clock = &clock_;
    s.media = media_.get();
    s.store = &store_;
    s.program_folder = options_.program_folder;
    s.store_place = options_.store_place;
    s.language = options_.language;
    // A shared seed counts only if one was given. Otherwise seed 1000 at 2'500'000 us gives 3500.
    if (options_.same_seed_every_arena && options_.seed)
        s.random_seed = [seed = seed_] { return seed; };
    else
        s.random_seed = [this] { return seed_ + static_cast<uint64_t>(clock_.now_us() / 1000); };
    // A recorded run also dates from start_time_, matching the --now of replay_args.
    if (options_.start_time || options_.record)
        s.now = [this] { return add_seconds(start_time_, clock_.now_us() / 1'000'000); };
    else
        s.now = [] { return local_now(); };
    return s;
}

}  // namespace zor
