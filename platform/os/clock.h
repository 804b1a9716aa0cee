// Time as the timers see it, in microseconds from an arbitrary start.
#pragma once

#include <cstdint>

namespace zor {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t now_us() const = 0;
    // Time a host moves by hand goes forward to t; a real clock is there already.
    virtual void reach(int64_t t) { (void)t; }
};

// The tests' and the headless driver's clock: time moves only when told.
class ManualClock final : public Clock {
public:
    int64_t now_us() const override { return now_; }
    void set_us(int64_t t) { now_ = t; }
    void advance_us(int64_t d) { now_ += d; }
    void reach(int64_t t) override {
        if (t > now_) now_ = t;
    }

private:
    int64_t now_ = 0;
};

// Wall-clock time on a monotonic source.
class SteadyClock final : public Clock {
public:
    SteadyClock();
    int64_t now_us() const override;

private:
    int64_t start_;
};

}  // namespace zor
