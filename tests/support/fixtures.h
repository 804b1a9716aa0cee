// A host on a manual clock with headless media: the ground most platform tests stand on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/os/clock.h"
#include "platform/headless/headless_media.h"
#include "platform/forms/host.h"

namespace zor::testing {

struct HostFixture {
    ManualClock clock;
    HeadlessMediaEngine media{clock};
    uint64_t seed = 12345;  // what each arena load seeds its random source with
    DateTime now{2026, 12, 20, 9, 5, 7};
    Host host{make_services()};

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

    // Runs every timer due up to t (ms), each at its own due time, as the driver does.
    void advance_ms(double ms) {
        const int64_t target = clock.now_us() + static_cast<int64_t>(ms * 1000);
        while (auto due = host.next_due_us()) {
            if (*due > target) break;
            if (*due > clock.now_us()) clock.set_us(*due);
            host.run_one_due_timer();
        }
        clock.set_us(target);
    }
};

}  // namespace zor::testing
