// A host on a manual clock with headless media, and the core step over it: the ground most
// platform tests stand on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/core_step.h"
#include "platform/forms/host.h"
#include "platform/headless/headless_media.h"
#include "platform/os/clock.h"

namespace zor::testing {

struct HostFixture {
    ManualClock clock;
    HeadlessMediaEngine media{clock};
    uint64_t seed = 12345;  // what each arena load seeds its random source with
    DateTime now{2026, 12, 20, 9, 5, 7};
    Host host{make_services()};
    CoreStep step{host, StepSettings::without_frames()};

    Services make_services() {
        Services s;
        s.clock = &clock;
        s.media = &media;
        s.random_seed = [this] { return seed; };
        s.now = [this] { return now; };
        s.program_folder = ZOR_MEDIA_DIR;
        return s;
    }

    template <class F>
    void define(const std::string& name) {
        host.register_form(name, [](Host& h) { return std::make_unique<F>(h); });
    }

    // Runs every timer due in the next ms, each at its own due time, as every host does.
    void advance_ms(double ms) { step.step(clock.now_us() + static_cast<int64_t>(ms * 1000)); }
};

}  // namespace zor::testing
