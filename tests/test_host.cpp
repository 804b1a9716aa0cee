/*
 * Drives the forms host directly, with small screens made for each purpose, and checks how it
 * loads and unloads screens, routes keys and mouse, runs timers and shows message boxes. The
 * screens write down what happens to them, and the tests compare that record, its order included,
 * with what a handler may rely on. Time moves only when a test advances the fixture's clock, so
 * timer runs can be counted exactly. A screen's class has to be registered under a name before the
 * host can start or show it by that name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "platform/forms/timer.h"
#include "platform/os/settings_store.h"
#include "tests/support/fixtures.h"

namespace zor {
namespace {

// Where First and Second write what happens to them. It has to point at a live vector before a
// host starts one of them, since their Form_Load already writes through it.
std::vector<std::string>* g_events = nullptr;

// Two screens that hand over to each other the way the game's screens do.
class First final : public Form {
public:
    explicit First(Host& h)
        : Form(h, "First"),
          Next(*this, ControlKind::Button, "Next"),
          Quit(*this, ControlKind::Button, "Quit") {
        // The whole sequence runs inside one click: show() loads Second at once, so its load is
        // recorded before the last line here. After the unload the handler touches only g_events,
        // nothing of this form.
        Next.Click = [this] {
            host().show("Second");  // loads while this screen is still loaded
            host().unload(*this);
            g_events->push_back("First handler goes on after its unload");
        };
        // end_program() is an ordinary call that returns, so the rest of the handler still runs.
        Quit.Click = [this] {
            host().end_program();
            g_events->push_back("Quit handler returns");
        };
    }
    void Form_Load() override { g_events->push_back("First load"); }
    // Records the bare key code: 9 for Tab, 13 for Return, 112 for F1.
    void Form_KeyDown(int key, int) override {
        g_events->push_back("First key " + std::to_string(key));
    }
    // Members are built in this order; the tests count on Next having the focus at load and Quit
    // being one Tab further.
    Control Next, Quit;
};

class Second final : public Form {
public:
    explicit Second(Host& h) : Form(h, "Second"), Back(*this, ControlKind::Button, "Back") {
        Back.Click = [this] {
            host().unload(*this);  // nothing shown after: no screen is left open
        };
    }
    // Lists the screens loaded at this moment, itself included, which shows whether the caller was
    // still there.
    void Form_Load() override {
        std::string loaded;
        for (Form* f : host().loaded_forms()) loaded += f->name() + " ";
        g_events->push_back("Second load with " + loaded);
    }
    Control Back;
};

class HostTest : public ::testing::Test, public testing::HostFixture {
protected:
    void SetUp() override {
        // Set before start(), which loads First and so records the first event.
        g_events = &events;
        define<First>("First");
        define<Second>("Second");
        host.start("First");
    }
    // Looks on whichever screen is active now, so the same call finds another screen's controls
    // after a switch. The name must exist there, as the result is dereferenced unchecked.
    Control& control(const std::string& name) { return *host.active_form()->find_control(name); }
    std::vector<std::string> events;
};

// Next hands over from First to Second, with both loaded for a moment; Back then leaves no screen
// open, and that ends the program.
TEST_F(HostTest, ShowsAndUnloadsInTheOrderHandlersAsk) {
    host.click(control("Next"));
    const std::vector<std::string> expected{"First load", "Second load with First Second ",
                                            "First handler goes on after its unload"};
    EXPECT_EQ(events, expected);
    ASSERT_NE(host.active_form(), nullptr);
    EXPECT_EQ(host.active_form()->name(), "Second");
    EXPECT_EQ(host.loaded_forms().size(), 1u);
    EXPECT_FALSE(host.ended());
    host.click(control("Back"));
    EXPECT_TRUE(host.ended());  // the last screen closed
}

TEST_F(HostTest, EndProgramStopsAtOnce) {
    host.click(control("Quit"));
    EXPECT_TRUE(host.ended());
    EXPECT_EQ(events.back(), "Quit handler returns");  // no exception: it returns as it would
    host.key_down(kKeyLeft, 0);                        // nothing runs after the end
    EXPECT_EQ(events.back(), "Quit handler returns");
}

// Each key is recorded by the screen and then acts on the controls. The record runs: load, 9, 9
// for Shift+Tab, 13, then Second's load, so index 3 shows that First saw Return before its button
// acted on it.
TEST_F(HostTest, TheScreenSeesEveryKeyBeforeItsControls) {
    EXPECT_EQ(host.active_form()->focused(), &control("Next"));  // focus at load
    host.key_down(kKeyTab, 0);
    EXPECT_EQ(host.active_form()->focused(), &control("Quit"));
    host.key_down(kKeyTab | 0, kShiftMask);
    EXPECT_EQ(host.active_form()->focused(), &control("Next"));
    host.key_down(kKeyReturn, 0);  // presses Next
    EXPECT_EQ(events[1], "First key 9");
    EXPECT_EQ(events[3], "First key 13");
    EXPECT_EQ(host.active_form()->name(), "Second");
    EXPECT_EQ(host.active_form()->focused(), &control("Back"));
}

TEST_F(HostTest, TabStopOffKeepsAControlOutOfTheFocusOrder) {
    control("Next").TabStop = false;
    // Next got the focus at load; cleared, the first Tab has to look for a control that takes it.
    host.active_form()->set_focus(nullptr);
    host.key_down(kKeyTab, 0);
    EXPECT_EQ(host.active_form()->focused(), &control("Quit"));
    // Quit is now the only stop, so Tab comes round to it again.
    host.key_down(kKeyTab, 0);
    EXPECT_EQ(host.active_form()->focused(), &control("Quit"));
}

TEST_F(HostTest, F1OpensTheHelpScreenOverAnyOtherAfterTheScreenSawTheKey) {
    host.key_down(kKeyF1, 0);  // no help screen named: nothing
    EXPECT_EQ(host.active_form()->name(), "First");
    host.set_help_form("Second");
    host.key_down(kKeyF1, 0);
    // The last event is Second's load, and the one before it the key: the screen below sees F1
    // before the help opens.
    EXPECT_EQ(events[events.size() - 2], "First key 112");
    EXPECT_EQ(host.active_form()->name(), "Second");
    host.key_down(kKeyF1, 0);  // not twice
    // First and one Second: F1 on the help screen itself opens no other copy.
    EXPECT_EQ(host.loaded_forms().size(), 2u);
    // The same button ended the program when Second stood alone; here First is still loaded
    // beneath it.
    host.click(control("Back"));  // closing it returns to the screen below
    EXPECT_EQ(host.active_form()->name(), "First");
    EXPECT_FALSE(host.ended());
}

// Only a screen that says it waits under the help has its timers wait there; each goes on
// from where it stood when the help closes.
class Ticking final : public Form {
public:
    // The timer is enabled from the start with a period of 50 ms; the flag decides whether it
    // stands still under the help.
    Ticking(Host& h, bool waits)
        : Form(h, "Ticking"), Tick(*this, "Tick", 50, true), waits_(waits) {
        Tick.on_timer = [this] { ++ticks; };
    }
    bool waits_under_help() const override { return waits_; }
    Timer Tick;
    int ticks = 0;

private:
    bool waits_;
};

class HelpPanel final : public Form {
public:
    explicit HelpPanel(Host& h) : Form(h, "Help"), Close(*this, ControlKind::Button, "Close") {
        Close.Click = [this] { host().unload(*this); };
    }
    Control Close;
};

// The clock reads 120 when the help opens, after runs at 50 and 100. A screen that doesn't wait
// runs ten more times by 620, from 150 to 600, and again at 650. One that waits keeps the 30 ms it
// had left and spends them once the help is closed.
TEST(HostHelp, OnlyAScreenThatWaitsUnderTheHelpHasItsTimersWait) {
    for (const bool waits : {false, true}) {
        SCOPED_TRACE(waits);
        testing::HostFixture f;
        // Registered with a factory of its own, because Ticking takes a second argument besides
        // the host.
        f.host.register_form("Ticking",
                             [waits](Host& h) { return std::make_unique<Ticking>(h, waits); });
        f.define<HelpPanel>("Help");
        f.host.set_help_form("Help");
        f.host.start("Ticking");
        f.advance_ms(120);
        // The reference stays good through the test: the help opens over this screen and doesn't
        // unload it.
        auto& screen = static_cast<Ticking&>(*f.host.find_loaded("Ticking"));
        EXPECT_EQ(screen.ticks, 2);
        f.host.key_down(kKeyF1, 0);
        f.advance_ms(500);
        EXPECT_EQ(screen.ticks, waits ? 2 : 12);
        f.host.click(*f.host.active_form()->find_control("Close"));
        f.advance_ms(30);  // the run due at 150 ms when the help opened at 120
        EXPECT_EQ(screen.ticks, waits ? 3 : 13);
    }
}

// A box asks, the handler ends, and its continuation runs with the answer; meanwhile no timer
// runs and no screen gets input.
class Asker final : public Form {
public:
    explicit Asker(Host& h)
        : Form(h, "Asker"),
          Ask(*this, ControlKind::Button, "Ask"),
          Timer1(*this, "Timer1", 50, true) {
        Ask.Click = [this] {
            // MsgBox returns at once; what depends on the answer goes into the function passed to
            // it. That is why "handler ends" is logged before any answer.
            host().MsgBox("やってもいいのですか？", MessageBoxButtons::OKCancel,
                          MessageBoxIcon::Question, [this](MessageBoxAnswer a) {
                              log.push_back(a == MessageBoxAnswer::OK ? "OK" : "Cancel");
                              // A continuation may ask again: OK opens a second box, Cancel ends
                              // the exchange.
                              if (a == MessageBoxAnswer::OK)
                                  host().MsgBox("消しました。", MessageBoxButtons::OK,
                                                MessageBoxIcon::None);
                          });
            log.push_back("handler ends");
        };
        Timer1.on_timer = [this] { ++ticks; };
    }
    // Logged so that a key which got past an open box would show.
    void Form_KeyDown(int, int) override { log.push_back("key"); }
    Control Ask;
    Timer Timer1;
    std::vector<std::string> log;
    int ticks = 0;
};

// Both answers are tried, each on a fresh host. With OK the second box must be pending right after
// the first answer; with Cancel none may be.
TEST(HostMessageBoxes, AnswerRunsTheRestOfTheHandler) {
    for (const bool ok : {true, false}) {
        testing::HostFixture f;
        f.define<Asker>("Asker");
        f.host.start("Asker");
        auto& a = *static_cast<Asker*>(f.host.active_form());
        f.host.click(a.Ask);
        ASSERT_NE(f.host.pending_message_box(), nullptr);
        EXPECT_EQ(f.host.pending_message_box()->title, "");  // the form has no caption
        EXPECT_EQ(f.host.pending_message_box()->icon, MessageBoxIcon::Question);
        // Ten periods of Timer1 go by under the box, and a key is pressed; neither may reach the
        // screen.
        f.advance_ms(500);
        f.host.key_down(kKeyLeft, 0);
        EXPECT_EQ(a.ticks, 0);
        EXPECT_EQ(a.log, std::vector<std::string>{"handler ends"});
        f.host.answer_message_box(ok ? MessageBoxAnswer::OK : MessageBoxAnswer::Cancel);
        EXPECT_EQ(a.log.back(), ok ? "OK" : "Cancel");
        EXPECT_EQ(f.host.pending_message_box() != nullptr, ok);
        if (ok) {
            EXPECT_EQ(f.host.pending_message_box()->text, "消しました。");
            f.host.answer_message_box(MessageBoxAnswer::OK);
        }
        // Each box shown leaves one message: the question, and after OK the confirmation too.
        EXPECT_EQ(f.host.take_messages().size(), ok ? 2u : 1u);
        f.advance_ms(50);
        EXPECT_EQ(a.ticks, 2);  // one late run at once, then its period again: no burst of ten
    }
}

TEST_F(HostTest, MouseClicksNeedPressAndReleaseOnTheSameControl) {
    Control& next = control("Next");
    // Next covers 150 to 450 down the screen and Quit 600 to 900, so a point at height 300 is on
    // Next and one at 700 on Quit.
    next.Left = 150, next.Top = 150, next.Width = 1500, next.Height = 300;
    Control& quit = control("Quit");
    quit.Left = 150, quit.Top = 600, quit.Width = 1500, quit.Height = 300;
    host.mouse_down(300, 300);
    EXPECT_TRUE(next.pressed);
    host.mouse_up(300, 700);  // released elsewhere: no click
    EXPECT_FALSE(next.pressed);
    EXPECT_EQ(host.active_form()->name(), "First");
    // A disabled button takes no click even when press and release both fall on it.
    next.Enabled = false;
    host.mouse_down(300, 300);
    host.mouse_up(300, 300);
    EXPECT_EQ(host.active_form()->name(), "First");
    // A full click on Quit still works, so the earlier presses left nothing behind that blocks it.
    host.mouse_down(300, 700);
    host.mouse_up(300, 700);
    EXPECT_TRUE(host.ended());
}

TEST_F(HostTest, ACloseRequestEndsWithoutRunningHandlers) {
    host.close_request();
    EXPECT_TRUE(host.ended());
    // Just the load: closing from outside records no key and runs no button's handler.
    EXPECT_EQ(events.size(), 1u);
}

// Option buttons of one group clear each other; a check box toggles.
class Choices final : public Form {
public:
    // Starts with two options chosen, opt(1) among the three and other in a group of its own, so a
    // click can show both what it clears and what it leaves.
    explicit Choices(Host& h)
        : Form(h, "Choices"),
          opt{{*this, ControlKind::OptionButton, "opt", 0},
              {*this, ControlKind::OptionButton, "opt", 1},
              {*this, ControlKind::OptionButton, "opt", 2}},
          other(*this, ControlKind::OptionButton, "other"),
          box(*this, ControlKind::CheckBox, "box") {
        other.group = 1;
        other.Value = 1;
        opt[1].Value = 1;
    }
    Control opt[3];
    Control other, box;
};

TEST(HostControls, OptionGroupsAndCheckBoxes) {
    testing::HostFixture f;
    f.define<Choices>("Choices");
    f.host.start("Choices");
    auto& c = *static_cast<Choices*>(f.host.active_form());
    f.host.click(c.opt[2]);
    // Each option has its own digit, so 100 means only the last is chosen; had opt(1) stayed on,
    // the sum would be 110.
    EXPECT_EQ(c.opt[0].Value + c.opt[1].Value * 10 + c.opt[2].Value * 100, 100);
    EXPECT_EQ(c.other.Value, 1);  // another group is left alone
    f.host.click(c.box);
    EXPECT_EQ(c.box.Value, 1);
    f.host.click(c.box);
    EXPECT_EQ(c.box.Value, 0);
}

// The value is put by a click handler that ends the program in the same breath, and must still be
// found in the folder afterwards.
TEST(HostStore, WritesReachTheFileWhenTheHandlerReturns) {
    namespace fs = std::filesystem;
    // The process number keeps test programs running at the same time out of each other's folder;
    // what an earlier run may have left is removed first.
    const fs::path dir = fs::temp_directory_path() / ("zor-host-store-" + std::to_string(getpid()));
    fs::remove_all(dir);
    SettingsStore store(dir.string());
    testing::HostFixture f;
    // The fixture's own host isn't used here. A second one is built on the same services, with
    // this test's store put in.
    Services s = f.make_services();
    s.store = &store;
    Host host(s);
    host.register_form("First", [&](Host& h) {
        auto form = std::make_unique<First>(h);
        // Replaces the handler First's constructor gave the button. The store and the host are
        // captured by reference, so both must outlive the form.
        form->Quit.Click = [&store, &h] {
            store.put("ZOR", "1", "opti0", "1");
            h.end_program();  // what was put before the end is kept
        };
        return form;
    });
    std::vector<std::string> events;
    // First writes its events through this pointer when it loads, and here no HostTest fixture has
    // set it.
    g_events = &events;
    host.start("First");
    host.click(*host.active_form()->find_control("Quit"));
    EXPECT_TRUE(host.ended());
    // A second store opened on the same folder doesn't share the first one's memory, so the value
    // can only have come from disk. Had it not been written, "missing" would come back.
    SettingsStore reread(dir.string());
    EXPECT_EQ(reread.get("ZOR", "1", "opti0", "missing"), "1");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zor
