#include "platform/forms/timer.h"

#include <algorithm>

#include "platform/forms/form.h"
#include "platform/forms/host.h"

namespace zor {

Timer::Timer(Form& owner, std::string name, int interval_ms, bool enabled)
    : owner_(owner), name_(std::move(name)), interval_ms_(interval_ms), enabled_(enabled) {
    owner_.add(this);
    restart();
}

int64_t Timer::period_us() const {
    return std::max<int64_t>(int64_t{interval_ms_} * 1000,
                             owner_.host().services().shortest_timer_period_us);
}

void Timer::restart() {
    due_us_ = owner_.host().clock().now_us() + period_us();
}

void Timer::set_Interval(int ms) {
    interval_ms_ = std::max(ms, 0);
    restart();
}

void Timer::set_Enabled(bool on) {
    if (on && !enabled_) restart();
    enabled_ = on;
}

void Timer::fired(int64_t now_us) {
    ++runs_;
    due_us_ += period_us();
    // After a stall, pick up the rhythm from now rather than firing a burst of late runs.
    if (due_us_ <= now_us) due_us_ = now_us + period_us();
}

}  // namespace zor
