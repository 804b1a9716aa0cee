// The pad through SDL's virtual game controller and the same core step the desktop drives: no
// device and no window, the game's own screens.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/zor_application.h"
#include "platform/forms/control.h"
#include "platform/forms/core_step.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/forms/keys.h"
#include "platform/forms/pad.h"
#include "platform/headless/headless_media.h"
#include "platform/os/clock.h"
#include "platform/os/settings_store.h"
#include "platform/sdl/input/desktop_input.h"
#include "platform/sdl/input/sdl_gamepad.h"
#include "platform/sdl/window/sdl_window.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sdl/sdl_event_samples.h"
#include "tests/support/sdl/virtual_pad.h"
#include "tests/support/within.h"

namespace zor {
namespace {

using B = VirtualPad::Button;
using A = VirtualPad::Axis;

// What reached the program, in the recorder's words.
struct Heard final : StepObserver {
    // Entries stay in the order they arrived, so comparing the whole vector checks order and count
    // as well as content: an extra repeat or a lost key fails the case.
    std::vector<std::string> said;
    void key(int code, int shift) override {
        // The shift state becomes a prefix, so code 9 with the shift bit set reads "Shift+9", the
        // backward step through the focus order.
        said.push_back((shift & kShiftMask ? "Shift+" : "") + std::to_string(code));
    }
    void focus_moved_by_mouse(Form&, Control*) override { said.push_back("mouse focus"); }
    void clicked(const Control& c) override { said.push_back("click " + c.full_name()); }
    void answered(MessageBoxAnswer a) override {
        said.push_back(a == MessageBoxAnswer::OK ? "answer OK" : "answer Cancel");
    }
    void closed() override { said.push_back("close"); }
    void after_input() override {}
};

// The game on a manual clock, its pad input from SDL's virtual controller.
class PadRun {
public:
    explicit PadRun(const std::string& folder) : media_(clock_), store_(folder), host_(services()) {
        pads.start();
        StepSettings s = StepSettings::without_frames();
        s.observer = &heard;
        step_ = std::make_unique<CoreStep>(host_, s);
        input_ = std::make_unique<DesktopInput>(*step_, pads);
        app_.register_forms(host_);
        step_->start(app_.first_form());
    }

    // Moves both clocks on, the pad's repeats and the timers coming due, and routes what the
    // pad said, as the desktop's loop does.
    void at(int64_t t_us) {
        VirtualPad::pump(*input_, t_us);
        input_->step(t_us);
    }
    // Runs on to t_us, waking for every repeat on the way.
    void until(int64_t t_us) {
        for (auto r = pads.state().next_repeat_us(); r && *r <= t_us;
             r = pads.state().next_repeat_us())
            at(*r);
        at(t_us);
    }
    Host& host() { return host_; }
    std::string screen() const {
        const Form* f = host_.active_form();
        return f ? f->name() : "";
    }
    std::string focus() const {
        const Form* f = host_.active_form();
        return f && f->focused() ? f->focused()->full_name() : "";
    }

    SdlGamepads pads;
    // The step keeps a pointer to this through its settings. Being declared before step_, it is
    // destroyed after it.
    Heard heard;

private:
    Services services() {
        Services s;
        s.clock = &clock_;
        s.media = &media_;
        s.store = &store_;
        s.program_folder = ZOR_MEDIA_DIR;
        s.random_seed = [] { return uint64_t{3}; };
        s.now = [] { return DateTime{}; };
        return s;
    }
    ManualClock clock_;
    HeadlessMediaEngine media_;
    SettingsStore store_;
    ZorApplication app_;
    Host host_;
    std::unique_ptr<CoreStep> step_;
    std::unique_ptr<DesktopInput> input_;
};

// One thing done to the pad at a time in ms; a negative axis value of 1 detaches it.
struct Act {
    int ms;
    // Selects how the rest is read: for Button and Axis, which is the enum value cast to int;
    // Unplug and Plug ignore which and value. Detaching is a kind of its own, not an axis value.
    enum { Button, Axis, Unplug, Plug } what;
    int which;
    int value;
};
Act press(int ms, B b) {
    return {ms, Act::Button, static_cast<int>(b), 1};
}
Act release(int ms, B b) {
    return {ms, Act::Button, static_cast<int>(b), 0};
}
Act stick(int ms, A a, int v) {
    return {ms, Act::Axis, static_cast<int>(a), v};
}
// The value 2 marks a tap: the test loop sees it and does both the press and the release.
Act tap(int ms, B b) {  // pressed and let go 40 ms later
    return {ms, Act::Button, static_cast<int>(b), 2};
}

TEST(Gamepad, ThePadSpeaksEachScreensKeys) {
    const struct {
        const char* name;
        std::vector<Act> acts;
        int end_ms;
        std::vector<std::string> heard;
        const char* screen;
        const char* focus;
    } cases[] = {
        {"A presses the title's focused button", {tap(100, B::A)}, 300, {"32"}, "Form2", "Com(0)"},
        {"the D-pad moves the hub's focus both ways, wrapping",
         {tap(100, B::A), tap(300, B::DpadDown), tap(400, B::DpadRight), tap(500, B::DpadUp),
          tap(600, B::DpadLeft), tap(700, B::DpadLeft)},
         900,
         {"32", "9", "9", "Shift+9", "Shift+9", "Shift+9"},
         "Form2",
         "Command2"},
        {"the stick beyond its dead zone moves the focus once, inside it not at all",
         {tap(100, B::A), stick(300, A::LeftY, 15000), stick(350, A::LeftY, 0),
          stick(400, A::LeftY, 20000), stick(450, A::LeftY, 30000), stick(500, A::LeftY, 0),
          stick(600, A::RightX, 32767), stick(700, A::RightX, 0)},
         800,
         {"32", "9"},
         "Form2",
         "Com(1)"},
        {"B on the options presses キャンセル, back at the hub",
         {tap(100, B::A), tap(300, B::DpadDown), tap(400, B::DpadDown), tap(500, B::A),
          tap(700, B::DpadDown), tap(800, B::B)},
         1000,
         {"32", "9", "9", "32", "9", "click iii(1)"},
         "Form2",
         "Com(0)"},
        {"B where a screen has no way back does nothing",
         {tap(100, B::B), tap(200, B::A), tap(400, B::B)},
         600,
         {"32"},
         "Form2",
         "Com(0)"},
        {"in a box the D-pad moves its focus, B answers Cancel; A answers the focused OK",
         {tap(100, B::A), tap(300, B::DpadDown), tap(400, B::DpadDown), tap(500, B::DpadDown),
          tap(600, B::A), tap(800, B::DpadUp), tap(860, B::DpadUp), tap(920, B::A),
          tap(1100, B::DpadRight), tap(1200, B::B), tap(1400, B::A), tap(1500, B::A),
          tap(1600, B::A)},
         1800,
         // Into the scores, up past the text box to ハイスコア抹消, its box: Cancel, then again
         // and OK twice.
         {"32", "9", "9", "9", "32", "Shift+9", "Shift+9", "32", "answer Cancel", "32", "answer OK",
          "answer OK"},
         "Form7",
         "Command2"},
        {"A held presses once: the title's start, and nothing on the hub after it",
         {press(100, B::A), release(1500, B::A)},
         1700,
         {"32"},
         "Form2",
         "Com(0)"},
        {"B held in a box answers once, the scores below it left open",
         {tap(100, B::A), tap(300, B::DpadDown), tap(400, B::DpadDown), tap(500, B::DpadDown),
          tap(600, B::A), tap(800, B::DpadUp), tap(860, B::DpadUp), tap(920, B::A),
          press(1100, B::B), release(2000, B::B)},
         2200,
         {"32", "9", "9", "9", "32", "Shift+9", "Shift+9", "32", "answer Cancel"},
         "Form7",
         "Command2"},
        {"in the arena the directions are the arrows; held ones repeat as a held key",
         {tap(100, B::A), tap(300, B::A), press(1000, B::DpadLeft), release(1100, B::DpadLeft),
          tap(1200, B::DpadDown), stick(1300, A::LeftX, 25000), stick(1400, A::LeftX, 0),
          tap(1500, B::A), tap(1550, B::B), press(2000, B::DpadRight)},
         2000 + 500 + 2 * 33,
         {"32", "32", "37", "40", "39", "39", "39", "39"},
         "Form4",
         ""},
        {"the stick and the D-pad held together release once; unplugging lets go",
         {tap(100, B::A),
          tap(300, B::A),
          press(1000, B::DpadRight),
          stick(1100, A::LeftX, 30000),
          release(1200, B::DpadRight),
          stick(1300, A::LeftX, 0),
          press(2000, B::DpadLeft),
          {2100, Act::Unplug, 0, 0},
          {2900, Act::Plug, 0, 0},
          tap(3000, B::DpadDown)},
         3200,
         {"32", "32", "39", "37", "40"},
         "Form4",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchFolder folder;
        PadRun run(folder.file("store"));
        auto pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad->attached()) << "SDL's virtual joystick";
        run.at(0);
        ASSERT_EQ(run.pads.count(), 1) << "the pad plugged in before the first step";
        for (const Act& a : c.acts) {
            run.until(a.ms * 1000);
            switch (a.what) {
                case Act::Button:
                    pad->set(static_cast<B>(a.which), a.value != 0);
                    if (a.value == 2) {
                        run.until(a.ms * 1000);
                        run.until((a.ms + 40) * 1000);
                        pad->set(static_cast<B>(a.which), false);
                    }
                    break;
                case Act::Axis:
                    pad->set(static_cast<A>(a.which), a.value);
                    break;
                case Act::Unplug:
                    pad->detach();
                    break;
                case Act::Plug:
                    pad = std::make_unique<VirtualPad>();
                    break;
            }
            run.until(a.ms * 1000 + (a.value == 2 ? 40'000 : 0));
        }
        run.until(c.end_ms * 1000);
        EXPECT_EQ(run.heard.said, c.heard);
        EXPECT_EQ(run.screen(), c.screen);
        EXPECT_EQ(run.focus(), c.focus);
        EXPECT_EQ(run.pads.count(), 1);
    }
}

// The window starts its pads once its first frame is shown: a pad plugged in before the game
// started is told of then, and steers the title as any other pad.
TEST(Gamepad, APadPluggedInBeforeTheWindowOpensSteersIt) {
    using namespace std::chrono_literals;
    ASSERT_TRUE(VirtualPad::start_joysticks());
    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->attached()) << "SDL's virtual joystick";
    bool opened = false, pressed = false, released = false;
    std::thread player([&] {
        for (int i = 0; i < 3000 && !pad->opened_as_controller(); ++i)
            std::this_thread::sleep_for(5ms);
        opened = pad->opened_as_controller();
        if (!opened) return;  // the window never came: it has shut SDL down, the pad with it
        // Each change waits until the window's loop has queued it; the quit queued after
        // them comes to the game after the press.
        QueuedButtons queued;
        pad->set(B::A, true);
        pressed = testing::within(30s, [&] { return queued.downs() > 0; });
        pad->set(B::A, false);
        released = testing::within(30s, [&] { return queued.ups() > 0; });
        pad->detach();
        SdlEventSample::quit().push();
    });
    WindowOptions options;
    options.program_folder = ZOR_MEDIA_DIR;
    std::string screen;
    options.at_exit = [&screen](Host& host) {
        screen = host.active_form() ? host.active_form()->name() : "";
    };
    ZorApplication app;
    const int status = run_window(app, options);
    player.join();
    if (!opened) (void)pad.release();  // SDL is gone: closing it now would touch freed memory
    EXPECT_TRUE(opened) << "the window opened the pad";
    EXPECT_TRUE(pressed && released) << "the window's loop took the press and the release";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(screen, "Form2") << "A pressed the title's start button";
}

}  // namespace
}  // namespace zor
