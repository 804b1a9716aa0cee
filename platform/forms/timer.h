// An interval timer owned by a form, driven by the host's clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zor {

class Form;

class Timer {
public:
    Timer(Form& owner, std::string name, int interval_ms, bool enabled);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Interval() const { return interval_ms_; }
    bool Enabled() const { return enabled_; }
    // Changing the interval, or switching the timer on, restarts its countdown.
    void set_Interval(int ms);
    void set_Enabled(bool on);

    const std::string& name() const { return name_; }
    Form& owner() const { return owner_; }
    bool armed() const { return enabled_ && interval_ms_ > 0; }
    int64_t due_us() const { return due_us_; }
    uint64_t runs() const { return runs_; }

    std::function<void()> on_timer;

    // Host side.
    void restart();                               // countdown from now
    void fired(int64_t now_us);                   // advance the due time after a run
    void postpone(int64_t us) { due_us_ += us; }  // the countdown stood still for us
    int64_t period_us() const;

private:
    Form& owner_;
    std::string name_;
    int interval_ms_;
    bool enabled_;
    int64_t due_us_ = 0;
    uint64_t runs_ = 0;
};

}  // namespace zor
