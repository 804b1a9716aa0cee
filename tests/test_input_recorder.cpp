// The recorder without a window: input fed to the same core step the desktop drives, paced as
// the desktop paces it, written down, and replayed by the headless driver to the same state.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/zor_application.h"
#include "platform/forms/core_step.h"
#include "platform/forms/host.h"
#include "platform/forms/input_recorder.h"
#include "platform/forms/keys.h"
#include "platform/forms/paced_time.h"
#include "platform/forms/session.h"
#include "platform/headless/dump.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/headless_media.h"
#include "platform/os/date_time.h"
#include "platform/os/settings_store.h"
#include "tests/support/scratch_folder.h"

namespace zor {
namespace {

constexpr uint64_t kSeed = 424242;
const DateTime kStart{2026, 12, 20, 23, 59, 58};  // a minute and a day turn during the run

// One thing a player does, at a real time in microseconds.
struct Act {
    int64_t at_us;
    StepEvent event;
};

StepEvent key(int code, int shift = 0) {
    return StepEvent::key_down(code, shift);
}
// The centre of a control at scale 1, from its twips.
StepEvent press(float left, float top, float w, float h) {
    return StepEvent::mouse_down(static_cast<int>((left + w / 2) / 15),
                                 static_cast<int>((top + h / 2) / 15));
}
StepEvent release(float left, float top, float w, float h) {
    return StepEvent::mouse_up(static_cast<int>((left + w / 2) / 15),
                               static_cast<int>((top + h / 2) / 15));
}

// The desktop's run without SDL: the session the desktop builds, its step woken at the "real"
// times the case gives and a little late at every deadline, as the desktop's loop is.
class PlayedRun {
public:
    explicit PlayedRun(const std::string& store_folder)
        : session_(app_, options(store_folder), [this](const Clock& c) {
              auto m = std::make_unique<HeadlessMediaEngine>(c);
              media_ = m.get();
              return m;
          }) {
        session_.start();
        last_ = session_.step().result();
    }

    void play(const std::vector<Act>& acts, int64_t end_us) {
        for (const Act& a : acts) {
            wake_until(a.at_us);
            if (last_.ended) return;
            last_ = session_.step().step(a.event.at(a.at_us), a.at_us);
            streamed_ += session_.recorder()->take_settled();
        }
        wake_until(end_us);
    }

    std::string script() const { return session_.recorder()->script(); }
    // The script as the window writes it while play goes: its pieces taken at every wake.
    std::string streamed() { return streamed_ + session_.recorder()->take_rest(); }
    std::string final_dump() {
        return dump(session_.host(), app_, *media_,
                    static_cast<double>(session_.clock().now_us()) / 1000.0);
    }

private:
    static SessionOptions options(const std::string& store_folder) {
        SessionOptions s;
        s.store_folder = store_folder;
        s.program_folder = ZOR_MEDIA_DIR;
        s.seed = kSeed;
        s.start_time = kStart;
        s.record = true;
        return s;
    }

    void wake_until(int64_t real_us) {
        for (auto w = last_.wake_us; w && *w < real_us && !last_.ended; w = last_.wake_us)
            wake_at(*w + 300);  // woken a little late
        if (!last_.ended) wake_at(real_us);
    }

    void wake_at(int64_t real_us) {
        last_ = session_.step().step(real_us);
        streamed_ += session_.recorder()->take_settled();
    }

    std::string streamed_;
    ZorApplication app_;
    HeadlessMediaEngine* media_ = nullptr;  // the session's
    Session session_;
    StepResult last_;
};

std::string replayed_last_dump(const std::string& script, const std::string& store) {
    ZorApplication app;
    HeadlessOptions options;
    options.seed = kSeed;
    options.now = "2026/12/20 23:59:58";
    options.store_dir = store;
    options.program_folder = ZOR_MEDIA_DIR;
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = run_headless(app, options, in, out, err);
    EXPECT_EQ(status, 0) << err.str() << script;
    std::istringstream lines(out.str());
    std::string line, last;
    while (std::getline(lines, line))
        if (line.rfind("{\"t\":", 0) == 0) last = line;
    return last;
}

// The hub's and the high-score screen's buttons, in twips.
#define HUB_HIGH_SCORES 1575, 3840, 3060, 540
#define HUB_VERSUS 1560, 1200, 3060, 540
#define HUB_OPTIONS 1575, 3120, 3060, 540
#define HIGH_SCORES_ERASE 600, 2160, 1695, 300
#define HIGH_SCORES_OK 2520, 2160, 1695, 255

TEST(InputRecorder, ARecordedRunReplaysToTheSameState) {
    const struct {
        const char* name;
        std::vector<Act> acts;
        int64_t end_us;
        std::vector<const char*> lines;  // the script must hold these, in this order
    } cases[] = {
        {"keys at odd times, held keys, a key on a timer's due time and 125 us either side",
         {{700'000, key(kKeyReturn)},
          {1'400'375, key(kKeyReturn)},
          {2'015'625, key(kKeyLeft)},
          {2'031'125, key(kKeyRight)},
          {2'031'375, key(kKeyRight)},
          {2'046'875, key(kKeyRight)},
          {2'047'000, key(kKeyDown)},
          {2'900'250, key(kKeyLeft)},
          {2'900'250, key(kKeyLeft)}},
         6'000'000,
         {"wait 700\nkey Return\n", "wait 700.375\nkey Return\n", "key Left\n", "\ndump\n"}},
        {"clicks move the focus as the mouse does; a box answered by keys; back by a click",
         {{500'000, key(kKeyReturn)},
          {1'000'000, press(HUB_HIGH_SCORES)},
          {1'080'000, release(HUB_HIGH_SCORES)},
          {1'500'000, press(HIGH_SCORES_ERASE)},
          {1'600'000, release(HIGH_SCORES_ERASE)},
          {4'000'000, key(kKeyTab)},  // the box's focus to Cancel and back: not the screen's
          {4'100'000, key(kKeyTab)},
          {4'600'000, key(kKeyReturn)},  // OK, seconds after the box opened
          {5'000'000, key(kKeyReturn)},  // the box that says it is done
          {5'500'000, press(HIGH_SCORES_OK)},
          {5'550'000, release(HIGH_SCORES_OK)},
          {6'000'000, key(kKeyTab, kShiftMask)}},
         9'000'000,
         {"key Tab\n", "click Com(3)\n", "answer OK\nanswer OK\nclick Command2\n",
          "click Command1\n", "key Shift+Tab\n", "dump\n"}},
        {"a press released off its button clicks nothing but keeps the focus it took",
         {{500'000, key(kKeyReturn)},
          {1'000'000, press(HUB_OPTIONS)},
          {1'100'000, StepEvent::mouse_up(2, 2)},
          {1'700'000, key(kKeySpace)},  // presses オプション, focused by the mouse
          {2'500'000, key(kKeyEscape)}},
         3'000'000,
         {"key Tab\nkey Tab\n", "key Space\n"}},
        {"a played match through to a close: the dump stands before the close",
         {{300'000, key(kKeyReturn)},
          {900'000, press(HUB_VERSUS)},
          {950'000, release(HUB_VERSUS)},
          {1'200'000, key(kKeyRight)},
          {1'260'000, key(kKeyRight, 0)},
          {1'500'000, key(kKeyDown)},
          {4'000'000, key(kKeyLeft)},
          {9'000'000, StepEvent::close()}},
         9'000'000,
         {"click Com(0)\n", "dump\nclose\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchFolder played, replayed;
        PlayedRun run(played.file("store"));
        run.play(c.acts, c.end_us);
        const std::string script = run.script();
        size_t at = 0;
        for (const char* line : c.lines) {
            const size_t found = script.find(line, at);
            ASSERT_NE(found, std::string::npos) << "no " << line << " after " << at << " in\n"
                                                << script;
            at = found + 1;
        }
        EXPECT_EQ(replayed_last_dump(script, replayed.file("store")), run.final_dump()) << script;
        EXPECT_EQ(run.streamed(), script) << "written as play went, it came out otherwise";
    }
}

// On a clock off the desktop's grain (moved by hand), a time with a fraction under a tenth
// of a millisecond: the driver reads the script's waits back to the same microsecond.
TEST(InputRecorder, AWaitReadsBackToTheMicrosecond) {
    for (const int64_t t_us : {5, 50, 95, 100, 1'005, 1'050, 700'005, 700'050, 1'234'567}) {
        SCOPED_TRACE(t_us);
        testing::ScratchFolder folder;
        ManualClock clock;
        HeadlessMediaEngine media(clock);
        SettingsStore store(folder.file("store"));
        Services s;
        s.clock = &clock;
        s.media = &media;
        s.store = &store;
        s.program_folder = ZOR_MEDIA_DIR;
        s.random_seed = [] { return kSeed; };
        s.now = [] { return kStart; };
        Host host(s);
        InputRecorder recorder(host, "");
        clock.reach(t_us);
        recorder.key(kKeyTab, 0);
        const std::string script = recorder.script();
        const std::string last = replayed_last_dump(script, folder.file("replayed"));
        ASSERT_EQ(last.rfind("{\"t\":", 0), 0u) << script;
        const double t_ms = std::stod(last.substr(5));
        EXPECT_EQ(std::llround(t_ms * 1000), t_us) << script;
    }
}

TEST(PacedTime, StandsStillWhileABoxWaitsAndAfterAStall) {
    PacedTime p;
    // On the grain, following the real time.
    EXPECT_EQ(p.target(1'000'099, 0, false, 1'015'625), 1'000'000);
    EXPECT_EQ(p.target(1'015'700, 1'000'000, false, 1'015'625), 1'015'625);
    // A box waits three seconds: the program's time stands where it opened.
    EXPECT_EQ(p.target(1'100'000, 1'020'000, true, std::nullopt), 1'020'000);
    EXPECT_EQ(p.target(4'100'000, 1'020'000, true, std::nullopt), 1'020'000);
    // Answered: it goes on from there, the wait left out.
    EXPECT_EQ(p.target(4'110'000, 1'020'000, false, 1'031'250), 1'030'000);
    EXPECT_EQ(p.real_at(1'031'250), 4'111'250);
    // Asleep for a minute: the late timer runs once, and time goes on from its due time.
    EXPECT_EQ(p.target(64'111'250, 1'030'000, false, 1'031'250), 1'031'250);
    EXPECT_EQ(p.target(64'111'250 + 15'625, 1'031'250, false, 1'046'875), 1'046'875);
    // A timer late by less than a stall still runs at its own time.
    EXPECT_EQ(p.target(64'111'250 + 15'625 + 200'000, 1'046'875, false, 1'062'500), 1'246'875);
    // Never back.
    EXPECT_EQ(p.target(10, 1'246'875, false, std::nullopt), 1'246'875);
}

}  // namespace
}  // namespace zor
