// The port's own settings screen: reached by F2 and from the help, its changes applied at once
// (volumes to the media, fullscreen and scale to the window, the language to the port's texts)
// and kept in a file of their own, never in the game's.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/zor_application.h"
#include "platform/formats/port_messages.h"
#include "platform/forms/keys.h"
#include "platform/forms/pad.h"
#include "platform/forms/port_settings.h"
#include "platform/forms/step_observer.h"
#include "platform/headless/headless_driver.h"
#include "tests/support/file_text.h"
#include "tests/support/front_end_fixture.h"
#include "tests/support/game_run.h"

namespace zor {
namespace {

using testing::GameRun;
using testing::run_game;

class PortSettingsScreen : public ::testing::Test, public testing::FrontEndFixture {
protected:
    void open() {
        host.key_down(kKeyF2, 0);
        ASSERT_EQ(screen(), kPortSettingsScreen);
    }
    void press(const std::string& name, int times) {
        for (int i = 0; i < times; ++i) click(name);
    }
    std::string caption(const std::string& name) { return control(name).Caption; }
};

TEST_F(PortSettingsScreen, VolumesStepFromOffToFullAndReachTheMedia) {
    start();
    open();
    EXPECT_EQ(media.tune_volume(), PortSettings::kLoudest);
    EXPECT_EQ(media.effects_volume(), PortSettings::kLoudest);
    press("TuneLower", 4);
    EXPECT_EQ(media.tune_volume(), 6);
    EXPECT_EQ(caption("TuneValue"), "6 / 10");
    press("EffectsLower", 20);  // held past off: stays off
    EXPECT_EQ(media.effects_volume(), 0);
    EXPECT_EQ(media.tune_volume(), 6);
    press("EffectsRaise", 3);
    press("TuneRaise", 20);
    EXPECT_EQ(media.effects_volume(), 3);
    EXPECT_EQ(media.tune_volume(), PortSettings::kLoudest);
}

TEST_F(PortSettingsScreen, KeyboardMouseAndPadDriveIt) {
    start();
    open();
    EXPECT_EQ(active().focused(), &control("Close"));
    host.key_down(kKeyTab, 0);  // the tune's −
    host.key_down(kKeyLeft, 0);
    host.key_down(kKeyLeft, 0);
    host.key_down(kKeyRight, 0);
    EXPECT_EQ(media.tune_volume(), 9);
    host.key_down(kKeySpace, 0);  // presses the focused −
    EXPECT_EQ(media.tune_volume(), 8);
    // The pad moves the focus on with a direction and presses with A.
    step.step(StepEvent::pad(static_cast<int>(PadButton::Down), false), clock.now_us());
    step.step(StepEvent::pad(static_cast<int>(PadButton::A), false), clock.now_us());
    EXPECT_EQ(active().focused(), &control("TuneRaise"));
    EXPECT_EQ(media.tune_volume(), 9);
    // The mouse presses where it is released over the button it went down on.
    step.result();
    const int x = static_cast<int>((control("EffectsLower").Left + 300) / 15);
    const int y = static_cast<int>((control("EffectsLower").Top + 187) / 15);
    step.step(StepEvent::mouse_down(x, y), clock.now_us());
    step.step(StepEvent::mouse_up(x, y), clock.now_us());
    EXPECT_EQ(media.effects_volume(), 9);
    EXPECT_EQ(active().focused(), &control("EffectsLower"));
    // B goes back to the screen below.
    step.step(StepEvent::pad(static_cast<int>(PadButton::B), false), clock.now_us());
    EXPECT_EQ(screen(), "Form1");
}

TEST_F(PortSettingsScreen, FullscreenAndScaleGoToTheWindow) {
    start();
    open();
    click("Fullscreen");
    StepResult r = step.result();
    EXPECT_TRUE(r.fullscreen_changed);
    EXPECT_TRUE(step.fullscreen());
    // F11 and the box agree, whichever moved last.
    step.step(StepEvent::key_down(kKeyF11), clock.now_us());
    EXPECT_FALSE(step.fullscreen());
    EXPECT_EQ(control("Fullscreen").Value, 0);
    EXPECT_EQ(caption("ScaleValue"), "自動");
    press("ScaleRaise", 2);
    EXPECT_EQ(caption("ScaleValue"), "×2");
    EXPECT_EQ(host.port_settings().scale, 2);
}

// The language changes the help, this screen and the port's messages at once, and never the
// game's own texts.
TEST_F(PortSettingsScreen, TheLanguageChangesTheHelpAndThisScreenAtOnce) {
    start();
    const std::string title_caption = active().Caption;
    host.key_down(kKeyF1, 0);
    ASSERT_EQ(screen(), kHelpScreen);
    EXPECT_EQ(active().Caption, "ヘルプ");
    click("Command3");
    ASSERT_EQ(screen(), kPortSettingsScreen);
    EXPECT_EQ(active().Caption, "設定");
    // The port's messages follow the choice as soon as it is made.
    click("Japanese");
    EXPECT_EQ(message(Message::cannot_read, {"a"}), "a を読めません");
    click("English");
    EXPECT_EQ(message(Message::cannot_read, {"a"}), "cannot read a");
    EXPECT_EQ(active().Caption, "Settings");
    EXPECT_EQ(caption("ScaleValue"), "Auto");
    host.key_down(kKeyEscape, 0);
    ASSERT_EQ(screen(), kHelpScreen);
    EXPECT_EQ(active().Caption, "Help");
    EXPECT_EQ(caption("Command1"), "Close");
    host.key_down(kKeyEscape, 0);
    ASSERT_EQ(screen(), "Form1");
    EXPECT_EQ(active().Caption, title_caption);
}

// Kept in port.ini beside window.ini: a new run reads them back; the game's file keeps its own
// keys alone.
TEST_F(PortSettingsScreen, KeptAcrossARestartInAFileOfTheirOwn) {
    start();
    open();
    press("TuneLower", 3);
    press("EffectsLower", 10);
    click("KeyDown");
    host.key_down('S', 0);
    click("PadQuit");
    step.step(StepEvent::pad(static_cast<int>(PadButton::A), false), clock.now_us());
    click("English");
    host.key_down(kKeyEscape, 0);
    click("Command2");  // to the hub, where the game saves its own file
    const std::string game_file = testing::file_text(dir.file("ZOR.ini"));
    ASSERT_FALSE(game_file.empty());
    for (const char* key : {"volume", "language", "port"})
        EXPECT_EQ(game_file.find(key), std::string::npos) << key << " in ZOR.ini";

    // The next run: a host of its own over the same folder.
    SettingsStore store(dir.path());
    Services services = make_services();
    services.store = &store;
    Host next(services);
    Module1 next_shared;
    register_front_end(next, next_shared, bank);
    next.start("Form1");
    EXPECT_EQ(next.port_settings().tune_volume, 7);
    EXPECT_EQ(next.port_settings().effects_volume, 0);
    EXPECT_EQ(next.language(), Language::English);
    EXPECT_EQ(next.port_settings().keys, (ArenaKeys{kKeyLeft, 'S', kKeyRight, kKeyE}));
    EXPECT_EQ(next.port_settings().pad[3], static_cast<int>(PadButton::A));
    EXPECT_EQ(media.effects_volume(), 0);  // applied as the run starts
    next.key_down(kKeyF1, 0);
    EXPECT_EQ(next.active_form()->Caption, "Help");
}

// The game's own switch stays the word on whether a sound plays: with ＷＡＶＥ off, a match at
// full volume cues no effect; with it on and the volume at zero, the game cues as it always did.
TEST(PortSettingsOverAMatch, TheGamesOffSwitchWinsOverAFullVolume) {
    const std::string match = "click Com(0)\nticks 10\nkey Left\nkey Down\nticks 400\ndump\n";
    const std::string wave_off = "click Command2\nclick Com(2)\nclick OPT4\nclick iii(0)\n";
    const GameRun off = run_game(wave_off + "key F2\ndump\nkey Escape\n" + match);
    const GameRun silent = run_game(
        "click Command2\nkey F2\nclick EffectsLower\nclick EffectsLower\nkey Escape\n" + match);
    ASSERT_EQ(off.status, 0) << off.err;
    ASSERT_EQ(silent.status, 0) << silent.err;
    ASSERT_EQ(off.dumps.size(), 2u);
    ASSERT_EQ(silent.dumps.size(), 1u);
    EXPECT_NE(off.dumps[0].find(R"("port_settings":{"tune_volume":10,"effects_volume":10)"),
              std::string::npos)
        << off.dumps[0];
    for (const std::string* d : {&off.dumps[1], &silent.dumps[0]})
        EXPECT_NE(d->find(R"("screen":"Form4")"), std::string::npos) << *d;
    EXPECT_EQ(off.dumps[1].find(".wav"), std::string::npos) << off.dumps[1];
    EXPECT_NE(silent.dumps[0].find(".wav"), std::string::npos) << silent.dumps[0];
    EXPECT_NE(silent.dumps[0].find(R"("effects_volume":8)"), std::string::npos) << silent.dumps[0];
}

// A key already given to another action, or one the menus and the window answer to, is refused
// with the reason, and the button keeps waiting; Escape stops it waiting.
TEST_F(PortSettingsScreen, ATakenKeyIsRefusedWithAWordWhy) {
    start();
    open();
    EXPECT_EQ(caption("KeyLeft"), "左：←");
    click("KeyLeft");
    EXPECT_EQ(caption("KeyStatus"), "キーを押してください（Esc：取り消し）");
    host.key_down(kKeyDown, 0);  // the down action's
    EXPECT_EQ(caption("KeyStatus"), "そのキーは「下」に使われています");
    host.key_down(kKeySpace, 0);  // presses the waiting button again: still waiting
    EXPECT_EQ(caption("KeyStatus"), "そのキーはメニューと画面のキーです");
    host.key_down(kKeyF1, 0);
    EXPECT_EQ(screen(), kPortSettingsScreen);  // no help over it while a key is awaited
    EXPECT_EQ(host.port_settings().keys, kArenaKeys);
    host.key_down('A', 0);
    EXPECT_EQ(caption("KeyLeft"), "左：A");
    EXPECT_EQ(caption("KeyStatus"), "");
    EXPECT_EQ(host.port_settings().keys[0], 'A');
    // ← is free now: the quit action may have it.
    click("KeyQuit");
    host.key_down(kKeyLeft, 0);
    EXPECT_EQ(caption("KeyQuit"), "終了：←");
    click("KeyRight");
    host.key_down(kKeyEscape, 0);  // stops the wait, and stays on the screen
    EXPECT_EQ(screen(), kPortSettingsScreen);
    EXPECT_EQ(caption("KeyRight"), "右：→");
    // The pad's buttons the same way, pressed on the pad.
    const auto pad = [this](PadButton b) {
        step.step(StepEvent::pad(static_cast<int>(b), false), clock.now_us());
    };
    EXPECT_EQ(caption("PadQuit"), "終了：なし");
    click("PadQuit");
    EXPECT_EQ(caption("KeyStatus"), "パッドのボタンを押してください");
    pad(PadButton::Down);
    EXPECT_EQ(caption("KeyStatus"), "そのキーは「下」に使われています");
    EXPECT_EQ(screen(), kPortSettingsScreen);
    pad(PadButton::B);  // taken for the action, not the screen's back
    EXPECT_EQ(screen(), kPortSettingsScreen);
    EXPECT_EQ(caption("PadQuit"), "終了：パッドB");
    EXPECT_EQ(host.port_settings().pad[3], static_cast<int>(PadButton::B));
    click("DefaultKeys");
    EXPECT_EQ(host.port_settings().keys, kArenaKeys);
    EXPECT_EQ(host.port_settings().pad, kArenaPad);
    EXPECT_EQ(caption("PadQuit"), "終了：なし");
    EXPECT_EQ(caption("KeyLeft"), "左：←");
    EXPECT_EQ(caption("KeyQuit"), "終了：E");
}

// Where keys become the arena's: the player's key arrives as the game's own, a game key now
// given to nothing arrives as nothing, the pad's directions are the actions themselves, and
// what the recorder writes is what the arena got.
class KeyCatcher final : public Form {
public:
    KeyCatcher(Host& host, bool arena) : Form(host, arena ? "Arena" : "Menu"), arena_(arena) {}
    void Form_KeyDown(int key_code, int) override { keys.push_back(key_code); }
    bool takes_arena_keys() const override { return arena_; }
    std::vector<int> keys;

private:
    bool arena_;
};

class KeyLog final : public StepObserver {
public:
    void after_input() override {}
    void key(int key_code, int) override { keys.push_back(key_code); }
    void focus_moved_by_mouse(Form&, Control*) override {}
    void clicked(const Control&) override {}
    void answered(MessageBoxAnswer) override {}
    void closed() override {}
    std::vector<int> keys;
};

TEST(ArenaKeys, ThePlayersKeysArriveAsTheGamesOwn) {
    for (const bool arena : {true, false}) {
        ManualClock clock;
        HeadlessMediaEngine media{clock};
        Services services;
        services.clock = &clock;
        services.media = &media;
        Host host(services);
        host.register_form("Screen",
                           [arena](Host& h) { return std::make_unique<KeyCatcher>(h, arena); });
        KeyLog log;
        StepSettings settings = StepSettings::without_frames();
        settings.keys_as_chosen = true;
        settings.observer = &log;
        CoreStep step(host, settings);
        step.start("Screen");
        host.port_settings().keys = {'A', 'S', 'D', kKeyLeft};
        for (const int key :
             std::vector<int>{'A', 'S', 'D', kKeyLeft, kKeyDown, kKeyRight, kKeyE, 'Q'})
            step.step(StepEvent::key_down(key), clock.now_us());
        step.step(StepEvent::pad(static_cast<int>(PadButton::Left), false), clock.now_us());
        // The pad's A for left, its ← for E; ↑ is nobody's and does as it did.
        host.port_settings().pad = {
            static_cast<int>(PadButton::A), static_cast<int>(PadButton::Down),
            static_cast<int>(PadButton::Right), static_cast<int>(PadButton::Left)};
        for (const PadButton b : {PadButton::A, PadButton::Left, PadButton::Down, PadButton::Up})
            step.step(StepEvent::pad(static_cast<int>(b), false), clock.now_us());
        // Its → given to nothing does nothing in the arena; B moves right instead.
        host.port_settings().pad = {static_cast<int>(PadButton::A),
                                    static_cast<int>(PadButton::Down),
                                    static_cast<int>(PadButton::B), kNoPadButton};
        for (const PadButton b : {PadButton::Right, PadButton::B})
            step.step(StepEvent::pad(static_cast<int>(b), false), clock.now_us());
        const auto& got = static_cast<KeyCatcher*>(host.active_form())->keys;
        const std::vector<int> expected =
            arena ? std::vector<int>{kKeyLeft, kKeyDown, kKeyRight, kKeyE,  'Q',      kKeyLeft,
                                     kKeyLeft, kKeyE,    kKeyDown,  kKeyUp, kKeyRight}
                  : std::vector<int>{'A', 'S',      'D',      kKeyLeft, kKeyDown, kKeyRight, kKeyE,
                                     'Q', kKeyLeft, kKeyLeft, kKeyDown, kKeyUp,   kKeyRight};
        EXPECT_EQ(got, expected) << (arena ? "arena" : "menu");
        EXPECT_EQ(log.keys, expected) << (arena ? "arena" : "menu");
    }
}

TEST(PortSettingsFile, ValuesOutOfRangeReadAsTheDefaults) {
    const char* const files[] = {
        "tune_volume=11\r\neffects_volume=-1\r\nlanguage=fr\r\n",
        "key_left=40\r\nkey_down=40\r\n",   // one key for two actions
        "key_right=9\r\n",                  // a menu key
        "pad_left=4\r\npad_quit=4\r\n",     // one button for two actions
        "pad_down=7\r\nkey_quit=1000\r\n",  // no such button, no such key
    };
    for (const char* file : files) {
        testing::ScratchFolder dir;
        std::ofstream(dir.file("port.ini"), std::ios::binary) << "[port]\r\n" << file;
        SettingsStore store(dir.path());
        PortSettings read;
        read.tune_volume = 3;
        read.keys[0] = 'A';
        read.pad[0] = kNoPadButton;
        recall_port_settings(store, read);
        EXPECT_EQ(read, PortSettings{}) << file;
    }
}

}  // namespace
}  // namespace zor
