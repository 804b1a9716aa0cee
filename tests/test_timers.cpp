#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "tests/support/fixtures.h"

namespace zor {
namespace {

struct Log {
    std::vector<std::pair<double, std::string>> runs;  // (ms, timer)
};
Log* g_log = nullptr;

class Clocked final : public Form {
public:
    explicit Clocked(Host& h)
        : Form(h, "Clocked"),
          Fast(*this, "Fast", 1, true),
          Slow(*this, "Slow", 50, true),
          Off(*this, "Off", 50, false) {
        Fast.on_timer = [this] { record("Fast"); };
        Slow.on_timer = [this] {
            record("Slow");
            if (slow_switches_off_fast) Fast.set_Enabled(false);
            if (slow_turns_on_off) Off.set_Enabled(true);
        };
        Off.on_timer = [this] {
            record("Off");
            Off.set_Enabled(false);  // a timer that switches itself off after one run
        };
    }
    void record(const char* name) {
        g_log->runs.push_back({host().clock().now_us() / 1000.0, name});
    }
    Timer Fast, Slow, Off;
    bool slow_switches_off_fast = false;
    bool slow_turns_on_off = false;
};

class TimerTest : public ::testing::Test, public testing::HostFixture {
protected:
    void SetUp() override {
        g_log = &log;
        define<Clocked>("Clocked");
        host.start("Clocked");
        form = static_cast<Clocked*>(host.active_form());
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& r : log.runs) n += r.second == name;
        return n;
    }
    Log log;
    Clocked* form = nullptr;
};

TEST_F(TimerTest, ShortIntervalsRunAtTheShortestPeriodWithoutDrift) {
    advance_ms(1000);
    // 1 ms asks for more than 64 Hz gives: exactly 64 runs a second, on whole periods.
    EXPECT_EQ(count("Fast"), 64);
    EXPECT_EQ(count("Slow"), 20);
    ASSERT_FALSE(log.runs.empty());
    EXPECT_DOUBLE_EQ(log.runs.front().first, 15.625);
    EXPECT_EQ(log.runs.front().second, "Fast");
    double last_fast = 0;
    for (const auto& r : log.runs)
        if (r.second == "Fast") last_fast = r.first;
    EXPECT_DOUBLE_EQ(last_fast, 1000.0);
}

// One jump of the clock leaves three timers due at once: they run earliest first.
TEST_F(TimerTest, RunsInDueOrder) {
    advance_ms(20);               // Fast has run once: next due at 31.25 ms, Slow at 50 ms
    form->Off.set_Enabled(true);  // due at 70 ms
    log.runs.clear();
    clock.set_us(100'000);
    std::vector<int64_t> dues;
    for (auto due = host.next_due_us(); due && *due <= clock.now_us(); due = host.next_due_us()) {
        dues.push_back(*due);
        ASSERT_TRUE(host.run_one_due_timer());
    }
    std::vector<std::string> order;
    for (const auto& r : log.runs) order.push_back(r.second);
    EXPECT_EQ(order, (std::vector<std::string>{"Fast", "Slow", "Off"}));
    EXPECT_EQ(dues, (std::vector<int64_t>{31'250, 50'000, 70'000}));
}

TEST_F(TimerTest, HandlersSwitchTimersOnAndOff) {
    form->slow_switches_off_fast = true;
    form->slow_turns_on_off = true;
    advance_ms(50);  // Slow runs at 50 and stops Fast; the Fast run due at 62.5 never comes
    const int fast_then = count("Fast");
    advance_ms(200);
    EXPECT_EQ(count("Fast"), fast_then);
    EXPECT_FALSE(form->Fast.Enabled());
    // Slow switches Off on at 50, 150 and 250 (at 100 and 200 it is still on: no restart), and
    // Off switches itself off after each run, at 100 and 200.
    EXPECT_EQ(count("Off"), 2);
    EXPECT_TRUE(form->Off.Enabled());
}

TEST_F(TimerTest, EnablingOrChangingTheIntervalRestartsTheCountdown) {
    advance_ms(30);
    form->Slow.set_Interval(50);  // restarts: next run at 80, not at 50
    advance_ms(40);
    EXPECT_EQ(count("Slow"), 0);
    advance_ms(10);
    EXPECT_EQ(count("Slow"), 1);

    form->Off.set_Enabled(true);  // at 80: due at 130
    form->Off.set_Enabled(true);  // already on: no restart
    advance_ms(49);
    EXPECT_EQ(count("Off"), 0);
    advance_ms(1);
    EXPECT_EQ(count("Off"), 1);
}

TEST_F(TimerTest, AStallResynchronisesInsteadOfBursting) {
    clock.advance_us(1'000'000);  // the machine slept a second
    step.step(clock.now_us());
    EXPECT_EQ(count("Fast"), 1);
    EXPECT_EQ(count("Slow"), 1);
    // The next run is one period after the late one, not the backlog.
    ASSERT_TRUE(host.next_due_us().has_value());
    EXPECT_EQ(*host.next_due_us(), 1'000'000 + 15'625);
}

// A host that wakes 3 ms after each due time, as a busy desktop does: the runs stay on whole
// periods of the start, late by the same 3 ms each, and none is lost over a second.
TEST_F(TimerTest, ALateClockKeepsTheRunsOnWholePeriods) {
    form->Slow.set_Enabled(false);
    while (*host.next_due_us() <= 1'000'000) {
        clock.set_us(*host.next_due_us() + 3'000);
        step.step(clock.now_us());
    }
    ASSERT_EQ(count("Fast"), 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_DOUBLE_EQ(log.runs[i].first, 15.625 * (i + 1) + 3) << "run " << i + 1;
}

// A clock that moves in uneven jumps: a timer less than a period late keeps its place on the
// grid, one more than a period late runs once and starts again a period after now.
TEST_F(TimerTest, AJumpingClockRunsEachTimerOnceAndResynchronisesOnlyPastAPeriod) {
    for (const double t : {20.0, 30.0, 80.0, 100.0, 111.25}) {
        clock.set_us(static_cast<int64_t>(t * 1000));
        step.step(clock.now_us());
    }
    const std::vector<std::pair<double, std::string>> expected = {
        {20, "Fast"},   // 4.375 late: next at 31.25
        {80, "Fast"},   // 48.75 late: next at 95.625, not 46.875
        {80, "Slow"},   // 30 late: next at 100
        {100, "Fast"},  // due at 95.625
        {100, "Slow"},  // due at 100
        {111.25, "Fast"}};
    EXPECT_EQ(log.runs, expected);
    EXPECT_EQ(form->Fast.due_us(), 126'875);
    EXPECT_EQ(form->Slow.due_us(), 150'000);
}

TEST_F(TimerTest, ZeroIntervalNeverRuns) {
    form->Slow.set_Interval(0);
    advance_ms(500);
    EXPECT_EQ(count("Slow"), 0);
}

}  // namespace
}  // namespace zor
