// The desktop's input without a window: SDL events as SDL delivers them, translated by the
// backend and fed to the same core step the desktop drives.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/core_step.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "platform/forms/timer.h"
#include "platform/sdl/input/desktop_input.h"
#include "platform/sdl/input/sdl_gamepad.h"
#include "tests/support/fixtures.h"
#include "tests/support/sdl/sdl_event_samples.h"

namespace zor {
namespace {

// A 320 x 240 pixel screen with one button at (100, 100), 100 x 30 pixels; M asks OK/Cancel,
// N asks OK alone.
class Panel final : public Form {
public:
    // Blink is enabled from the start with a period of 50 ms, which fixes the wake times the timer
    // tests expect: 50'000 us, then 100'000 us. Go is the one control on the form, and the focus
    // rests on it.
    explicit Panel(Host& h)
        : Form(h, "Panel"), Go(*this, ControlKind::Button, "Go"), Blink(*this, "Blink", 50, true) {
        Blink.on_timer = [this] {
            ++blinks;
            order.push_back("blink");
            // Off at first, so that a timer run leaves the look of the screen alone; when on, each
            // run swaps the caption and so calls for a frame.
            if (blink_shows) Go.Caption = Go.Caption == "Go" ? "Go!" : "Go";
        };
        // Sizes are in twips, 15 to a pixel: 4800 / 15 = 320 and 3600 / 15 = 240, and the button's
        // 1500 and 450 are 100 and 30 pixels.
        ScaleWidth = 4800;
        ScaleHeight = 3600;
        Go.Left = 1500, Go.Top = 1500, Go.Width = 1500, Go.Height = 450;
        Go.Caption = "Go";
        Go.Click = [this] { ++clicks; };
    }
    // The key is recorded before a box is asked for, so the M or N that opens a box is itself in
    // keys. Tests that check that nothing went past the box clear the list after opening it.
    void Form_KeyDown(int key, int shift) override {
        keys.push_back({key, shift});
        order.push_back("key " + std::to_string(key));
        // The answer comes through the callback, so answers stays empty for as long as the box is
        // waiting.
        const auto ask = [this](MessageBoxButtons buttons) {
            host().MsgBox("Sure?", buttons, MessageBoxIcon::Question,
                          [this](MessageBoxAnswer a) { answers.push_back(a); });
        };
        if (key == 'M') ask(MessageBoxButtons::OKCancel);
        if (key == 'N') ask(MessageBoxButtons::OK);
    }
    Control Go;
    Timer Blink;
    bool blink_shows = false;
    int blinks = 0;
    int clicks = 0;
    std::vector<std::pair<int, int>> keys;
    std::vector<MessageBoxAnswer> answers;
    std::vector<std::string> order;  // keys and timer runs as the screen met them
};

// An empty screen for F1 to open over the Panel; the tests look only at its name.
class Help final : public Form {
public:
    explicit Help(Host& h) : Form(h, "Help") {
        ScaleWidth = 4800;
        ScaleHeight = 3600;
    }
};

// Where the box's buttons stand, in client pixels at scale 1, as the desktop lays them out.
constexpr PixelRect kOkButton{100, 150, 60, 20};
// Ten pixels lie between the two, from x 160 to 170, so a click at 165 hits neither.
constexpr PixelRect kCancelButton{170, 150, 60, 20};

// Stands in for the desktop's loop, with no window and no clock. A test sets the real time by
// hand, feeds SDL events or wakes the loop, and then reads the outcome of the latest step in last.
// Time moves only through at() or a change to real_us, so the timers run at exact, repeatable
// moments.
struct Desk : testing::HostFixture {
    struct Window {
        int scale = 1;
        bool fullscreen = false;
        // The size of the output in real pixels, which fullscreen or a window manager can make
        // different from the client area times the scale.
        int out_w = 320, out_h = 240;
    };

    // The order matters: the forms are defined before the start names one, the core step exists
    // before the input that is built on it, and the first step runs at time 0, from which the
    // blink's due times count. The output size comes last, as an SDL event, the way a real window
    // would report it.
    void open(const Window& w) {
        define<Panel>("Panel");
        define<Help>("Help");
        host.set_help_form("Help");
        StepSettings s;
        s.fullscreen = w.fullscreen;
        // Gives the test's scale whatever the sizes passed in. The scale is copied into the
        // lambda, so the setting does not hang on to w, which is only the caller's reference.
        s.windowed_scale = [scale = w.scale](int, int) { return scale; };
        // Fixed places let the tests click a box button by number, with no text to measure.
        s.box_buttons = [](const MessageBoxRequest&, int, int) {
            MessageBoxButtonPlaces places;
            places.buttons[0] = kOkButton;
            places.buttons[1] = kCancelButton;
            return places;
        };
        desktop.emplace(host, s);
        input.emplace(*desktop, pads);
        desktop->start("Panel");
        at(0);  // the first frame, as the desktop's loop begins
        input->set_framed(true);
        feed(SdlEventSample::window(SampleWindowEvent::SizeChanged, w.out_w, w.out_h));
    }
    void open() { open(Desk::Window{}); }

    // One SDL event through the desktop's input and one step at the real time now; false when
    // it is dropped.
    bool feed(const SdlEventSample& sample) {
        // Event and step get the same time. The step runs even when the event was dropped, so last
        // describes this call and not an earlier one.
        const bool taken = input->take(sample.event(), real_us);
        last = input->step(real_us);
        return taken;
    }
    // The loop woken at real_us with nothing come in.
    void at(int64_t t_us) {
        real_us = t_us;
        last = input->step(real_us);
    }
    // Sends the press alone; key releases are dropped by the input, as a test below shows, so
    // nothing is left held.
    void key(const char* name, unsigned modifiers = 0, bool repeat = false) {
        feed(SdlEventSample::key_down(name, modifiers, repeat));
    }
    // Press and release at the same point, in window pixels. SDL numbers the buttons 1 left, 2
    // middle, 3 right.
    void click_at(int x, int y, int button = 1) {
        feed(SdlEventSample::mouse_button(true, button, x, y));
        feed(SdlEventSample::mouse_button(false, button, x, y));
    }
    // Looked up on each call, because a test may unload the Panel and show a new one, and a
    // reference kept from before would dangle. The Panel has to be loaded, as the result is
    // dereferenced unchecked.
    Panel& panel() { return static_cast<Panel&>(*host.find_loaded("Panel")); }

    // Optional, because it can be built only once open() has the settings. It is declared before
    // input, which is built from it, so input is destroyed first.
    std::optional<CoreStep> desktop;
    SdlGamepads pads;  // none plugged in
    std::optional<DesktopInput> input;
    int64_t real_us = 0;
    StepResult last;
};

TEST(DesktopInput, EachSdlKeyReachesTheScreenAsItsVirtualCode) {
    Desk d;
    d.open();
    const struct {
        // SDL's own name for the key, turned into a key code by the sample.
        const char* sdl_name;
        int code;
    } cases[] = {
        {"Left", kKeyLeft},
        {"Right", kKeyRight},
        {"Up", kKeyUp},
        {"Down", kKeyDown},
        {"Return", kKeyReturn},
        {"Keypad Enter", kKeyReturn},
        {"Escape", kKeyEscape},
        {"Space", kKeySpace},
        {"Tab", kKeyTab},
        {"Backspace", kKeyBack},
        {"A", 'A'},
        {"E", kKeyE},
        {"Z", 'Z'},
        {"0", '0'},
        {"9", '9'},
        {"F1", kKeyF1},
        {"F2", 113},
        {"F10", 121},
        {"F12", 123},
        {"Keypad 0", 96},
        {"Keypad 1", 97},
        {"Keypad 9", 105},
        {"Left Shift", 16},
        {"Right Shift", 16},
        {"Left Ctrl", 17},
        {"Right Ctrl", 17},
        {"Left Alt", 18},
        {"Right Alt", 18},
        {"Pause", 19},
        {"PageUp", 33},
        {"PageDown", 34},
        {"End", 35},
        {"Home", 36},
        {"Insert", 45},
        {"Delete", 46},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sdl_name);
        // Catches a misspelt name here, where it would otherwise look like a key the input had
        // dropped.
        ASSERT_NE(SdlEventSample::sdl_keycode(c.sdl_name), 0) << "SDL knows no such key";
        if (d.host.active_form()->name() != "Panel") d.key("Escape");  // F1 opened the help
        d.panel().keys.clear();
        d.key(c.sdl_name);
        ASSERT_EQ(d.panel().keys.size(), 1u);
        EXPECT_EQ(d.panel().keys[0].first, c.code);
        // The sample is sent with no modifiers held, so even the Shift, Ctrl and Alt keys arrive
        // with no bits set.
        EXPECT_EQ(d.panel().keys[0].second, 0);
        // Gives the next key a fresh start. After F1 the screen on top is the Help, and unloading
        // it uncovers the Panel; after the other keys it is the Panel itself, which is then shown
        // anew.
        d.host.unload(*d.host.active_form());
        if (d.host.active_form() == nullptr) d.host.show("Panel");
    }
}

// F13 is one past the last function key in the table above. The false from feed shows that the
// input itself dropped the event, and the empty list that nothing reached the screen by another
// way.
TEST(DesktopInput, KeysNoScreenKnowsAndKeyUpsAreDropped) {
    Desk d;
    d.open();
    for (const char* name : {"F13", "Menu", "CapsLock", "Keypad +", "Left GUI", "Application"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(d.feed(SdlEventSample::key_down(name)));
    }
    EXPECT_FALSE(d.feed(SdlEventSample::key_up("Left")));
    EXPECT_FALSE(d.feed(SdlEventSample::mouse_motion(150, 110)));
    EXPECT_TRUE(d.panel().keys.empty());
}

// Left and right keys share one bit, and bits for different keys add up. Num Lock, Caps Lock and
// the GUI key have to vanish: with both locks on, Alt must still arrive as kAltMask alone, or a
// screen comparing shift exactly would miss it.
TEST(DesktopInput, ModifiersArriveAsShiftCtrlAndAltBits) {
    Desk d;
    d.open();
    const struct {
        unsigned held;
        int shift;
    } cases[] = {
        {0, 0},
        {kLeftShift, kShiftMask},
        {kRightShift, kShiftMask},
        {kLeftCtrl, kCtrlMask},
        {kRightCtrl, kCtrlMask},
        {kLeftAlt, kAltMask},
        {kRightAlt, kAltMask},
        {kLeftShift | kRightCtrl, kShiftMask | kCtrlMask},
        {kRightShift | kLeftCtrl | kLeftAlt, kShiftMask | kCtrlMask | kAltMask},
        {kGui, 0},
        {kNumLock, 0},
        {kCapsLock, 0},
        {kNumLock | kCapsLock | kLeftAlt, kAltMask},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        d.panel().keys.clear();
        d.key("Down", c.held);
        ASSERT_EQ(d.panel().keys.size(), 1u);
        EXPECT_EQ(d.panel().keys[0], std::make_pair(kKeyDown, c.shift));
    }
}

TEST(DesktopInput, EnterSpaceAndKeypadEnterPressTheFocusedButton) {
    Desk d;
    d.open();
    // The presses below go to the focused button, so without this the counts would not show which
    // control took them.
    ASSERT_EQ(d.host.active_form()->focused(), &d.panel().Go);
    d.key("Return");
    EXPECT_EQ(d.panel().clicks, 1);
    d.key("Keypad Enter");
    EXPECT_EQ(d.panel().clicks, 2);
    d.key("Space");
    EXPECT_EQ(d.panel().clicks, 3);
}

// The button stands at (100, 100)-(200, 130) on the client area at scale 1.
TEST(DesktopInput, ClicksLandThroughEveryScaleAndTheLetterbox) {
    // Fullscreen rows ignore the window's own scale. For 1920x1080 the scale is the smaller of
    // 1920 / 320 = 6 and 1080 / 240 = 4, so 4; the picture is 1280 x 960 with borders of 320 at
    // the side and 60 at the top. The button's left edge is then 320 + 100 x 4 = 720 and its top
    // 60 + 100 x 4 = 460.
    const struct {
        const char* what;
        Desk::Window window;
        int left, top, right, bottom;  // the button's edges in window pixels, far ones outside
    } cases[] = {
        {"scale 1", {1, false, 320, 240}, 100, 100, 200, 130},
        {"scale 2", {2, false, 640, 480}, 200, 200, 400, 260},
        {"scale 3", {3, false, 960, 720}, 300, 300, 600, 390},
        {"scale 4", {4, false, 1280, 960}, 400, 400, 800, 520},
        // A window the manager made larger than asked: the client area stays in the corner.
        {"scale 2, window larger", {2, false, 700, 500}, 200, 200, 400, 260},
        // Fullscreen: the largest integer scale that fits, centred.
        {"fullscreen 1920x1080", {2, true, 1920, 1080}, 720, 460, 1120, 580},
        {"fullscreen 1280x1024", {1, true, 1280, 1024}, 400, 432, 800, 552},
        {"fullscreen 800x600", {3, true, 800, 600}, 280, 260, 480, 320},
        {"fullscreen 1000x240", {2, true, 1000, 240}, 440, 100, 540, 130},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d;  // a new run for each window
        d.open(c.window);
        // Each edge is tried one window pixel to either side: the left and top edges belong to the
        // button, the right and bottom ones do not. A rounding slip in the scaling would show here
        // first.
        const struct {
            int x, y;
            bool lands;
        } points[] = {
            {c.left, c.top, true},
            {c.right - 1, c.bottom - 1, true},
            {(c.left + c.right) / 2, (c.top + c.bottom) / 2, true},
            {c.left - 1, c.top, false},
            {c.left, c.top - 1, false},
            {c.right, c.bottom - 1, false},
            {c.right - 1, c.bottom, false},
        };
        for (const auto& p : points) {
            SCOPED_TRACE(::testing::Message() << "at " << p.x << "," << p.y);
            // Clicks add up over the points, so each one is judged by the difference.
            const int before = d.panel().clicks;
            d.click_at(p.x, p.y);
            EXPECT_EQ(d.panel().clicks - before, p.lands ? 1 : 0);
        }
        // Only the primary button clicks.
        const int before = d.panel().clicks;
        // The right button, then the middle one, both at the centre of the button, where a left
        // click has just landed.
        d.click_at((c.left + c.right) / 2, (c.top + c.bottom) / 2, 3);
        d.click_at((c.left + c.right) / 2, (c.top + c.bottom) / 2, 2);
        EXPECT_EQ(d.panel().clicks, before);
    }
}

// At scale 2 the press at (300, 230) is (150, 115) on the client area, inside the button; the
// release at (500, 230) is (250, 115), to the right of it.
TEST(DesktopInput, APressReleasedOutsideTheButtonClicksNothing) {
    Desk d;
    d.open(Desk::Window{2, false, 640, 480});
    d.feed(SdlEventSample::mouse_button(true, 1, 300, 230));
    // Shows that the press was taken, so the missing click is due to where it was released.
    EXPECT_TRUE(d.panel().Go.pressed);
    d.feed(SdlEventSample::mouse_button(false, 1, 500, 230));
    EXPECT_FALSE(d.panel().Go.pressed);
    EXPECT_EQ(d.panel().clicks, 0);
}

// The focus starts on OK and wraps round: Left goes to Cancel, and two Tabs come back to OK.
// Escape gives Cancel wherever the focus is, but OK in a box that has nothing else. Down, Up, A
// and F1 do nothing to the box and must not reach the screen beneath. The rows share one run, so
// each has to leave the box closed for the next.
TEST(DesktopInput, MessageBoxKeysGiveTheirAnswers) {
    Desk d;
    const struct {
        const char* box;  // the key that opens it: M for OK/Cancel, N for OK alone
        std::vector<const char*> keys;
        MessageBoxAnswer answer;
    } cases[] = {
        {"M", {"Return"}, MessageBoxAnswer::OK},
        {"M", {"Keypad Enter"}, MessageBoxAnswer::OK},
        {"M", {"Space"}, MessageBoxAnswer::OK},
        {"M", {"Escape"}, MessageBoxAnswer::Cancel},
        {"M", {"Tab", "Return"}, MessageBoxAnswer::Cancel},
        {"M", {"Right", "Return"}, MessageBoxAnswer::Cancel},
        {"M", {"Left", "Space"}, MessageBoxAnswer::Cancel},
        {"M", {"Tab", "Tab", "Return"}, MessageBoxAnswer::OK},
        {"M", {"Tab", "Escape"}, MessageBoxAnswer::Cancel},
        {"M", {"Down", "Up", "A", "F1", "Return"}, MessageBoxAnswer::OK},
        {"N", {"Return"}, MessageBoxAnswer::OK},
        {"N", {"Escape"}, MessageBoxAnswer::OK},
        {"N", {"Tab", "Return"}, MessageBoxAnswer::OK},
    };
    d.open();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.box << " then " << c.keys.size() << " keys, first " << c.keys[0]);
        d.panel().answers.clear();
        d.key(c.box);
        ASSERT_NE(d.host.pending_message_box(), nullptr);
        EXPECT_EQ(d.last.frame, Frame::Whole);
        // The Panel has recorded the key that opened the box; only the keys after it count.
        d.panel().keys.clear();
        for (const char* k : c.keys) d.key(k);
        EXPECT_TRUE(d.panel().keys.empty()) << "a key went past the box to the screen";
        EXPECT_EQ(d.host.pending_message_box(), nullptr);
        ASSERT_EQ(d.panel().answers.size(), 1u);
        EXPECT_EQ(d.panel().answers[0], c.answer);
        EXPECT_EQ(d.host.active_form()->name(), "Panel");  // F1 opened nothing under the box
    }
}

TEST(DesktopInput, TheFocusMovingInABoxAsksForAFrame) {
    Desk d;
    d.open();
    d.key("M");
    ASSERT_NE(d.desktop->message_box(), nullptr);
    // The box numbers its buttons from 0, OK first and Cancel second.
    EXPECT_EQ(d.desktop->message_box()->focused(), 0);
    d.key("Tab");
    EXPECT_EQ(d.desktop->message_box()->focused(), 1);
    EXPECT_EQ(d.last.frame, Frame::Whole);
    d.key("Up");  // no key of the box's: nothing to draw
    EXPECT_EQ(d.last.frame, Frame::None);
}

// The box's OK stands at (100, 150)-(160, 170), Cancel at (170, 150)-(230, 170), scale 1.
TEST(DesktopInput, MessageBoxClicksLandThroughTheScaleAndTheLetterbox) {
    // Clicks are mapped back to the client area before they are matched. At scale 2, (319, 339)
    // becomes (159, 169), OK's last pixel, while (320, 340) becomes (160, 170), just past it. In
    // the last row (800, 640) less the borders of 320 and 60, divided by 4, is (120, 145), above
    // the buttons that begin at 150.
    const struct {
        const char* what;
        Desk::Window window;
        int x, y;  // in window pixels
        // Empty when the click hits no button; the box must then still be waiting.
        std::optional<MessageBoxAnswer> answer;
    } cases[] = {
        {"OK, scale 1", {1, false, 320, 240}, 130, 160, MessageBoxAnswer::OK},
        {"Cancel, scale 1", {1, false, 320, 240}, 200, 160, MessageBoxAnswer::Cancel},
        {"between the buttons", {1, false, 320, 240}, 165, 160, std::nullopt},
        {"Cancel, scale 2", {2, false, 640, 480}, 400, 320, MessageBoxAnswer::Cancel},
        {"OK's far corner, scale 2", {2, false, 640, 480}, 319, 339, MessageBoxAnswer::OK},
        {"past OK's corner, scale 2", {2, false, 640, 480}, 320, 340, std::nullopt},
        // Where Cancel would be at scale 1: at scale 3 that is above the box.
        {"scale 3, unscaled place", {3, false, 960, 720}, 200, 160, std::nullopt},
        {"Cancel, scale 3", {3, false, 960, 720}, 600, 480, MessageBoxAnswer::Cancel},
        {"OK, fullscreen 1920x1080",
         {2, true, 1920, 1080},
         320 + 130 * 4,
         60 + 160 * 4,
         MessageBoxAnswer::OK},
        {"Cancel, fullscreen 1920x1080",
         {2, true, 1920, 1080},
         320 + 200 * 4,
         60 + 160 * 4,
         MessageBoxAnswer::Cancel},
        {"fullscreen, without the letterbox",
         {2, true, 1920, 1080},
         200 * 4,
         160 * 4,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d;
        d.open(c.window);
        d.key("M");
        ASSERT_NE(d.host.pending_message_box(), nullptr);
        d.click_at(c.x, c.y);
        if (c.answer) {
            ASSERT_EQ(d.panel().answers.size(), 1u);
            EXPECT_EQ(d.panel().answers[0], *c.answer);
        } else {
            EXPECT_TRUE(d.panel().answers.empty());
            EXPECT_NE(d.host.pending_message_box(), nullptr);
        }
        EXPECT_EQ(d.panel().clicks, 0) << "a click went past the box to the screen";
    }
}

// At scale 2 the press at (260, 320) is (130, 160), on OK, and the release at (400, 320) is (200,
// 160), on Cancel. Neither button may answer: the one was not released over, the other never
// pressed.
TEST(DesktopInput, ABoxButtonAnswersOnlyWhenReleasedOverIt) {
    Desk d;
    d.open(Desk::Window{2, false, 640, 480});
    d.key("M");
    d.feed(SdlEventSample::mouse_button(true, 1, 260, 320));  // on OK
    ASSERT_NE(d.desktop->message_box(), nullptr);
    EXPECT_EQ(d.desktop->message_box()->pressed(), 0);
    d.feed(SdlEventSample::mouse_button(false, 1, 400, 320));  // let go over Cancel
    EXPECT_TRUE(d.panel().answers.empty());
    ASSERT_NE(d.desktop->message_box(), nullptr);
    // -1 stands for no button held down.
    EXPECT_EQ(d.desktop->message_box()->pressed(), -1);
    EXPECT_EQ(d.desktop->message_box()->focused(), 0);  // the press moved the focus to OK
    d.key("Return");
    ASSERT_EQ(d.panel().answers.size(), 1u);
    EXPECT_EQ(d.panel().answers[0], MessageBoxAnswer::OK);
}

TEST(DesktopInput, F1OpensTheHelpOverTheScreen) {
    Desk d;
    d.open();
    d.key("F1");
    EXPECT_EQ(d.host.active_form()->name(), "Help");
    // The Help lies on top of the Panel and does not replace it.
    EXPECT_TRUE(d.host.find_loaded("Panel"));
    EXPECT_EQ(d.last.frame, Frame::Whole);
}

TEST(DesktopInput, F11AndAltEnterSwitchFullscreenAndReachNoScreen) {
    Desk d;
    const struct {
        const char* key;
        unsigned modifiers;
        // Set for the repeats that come while a key is held; if they counted, the window would
        // flip back and forth until the key was let go.
        bool repeat;
        bool switches;
    } cases[] = {
        {"F11", 0, false, true},
        {"F11", kLeftShift, false, true},
        {"Return", kLeftAlt, false, true},
        {"Return", kRightAlt, false, true},
        {"Return", kLeftAlt | kLeftCtrl, false, true},
        {"F11", 0, true, false},  // held down: once only
        {"Return", kLeftAlt, true, false},
    };
    d.open(Desk::Window{2, false, 640, 480});
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " " << c.modifiers << " " << c.repeat);
        // One run serves all the rows and the mode carries over, so each row is compared with the
        // mode just before it.
        const bool was = d.desktop->fullscreen();
        d.key(c.key, c.modifiers, c.repeat);
        EXPECT_EQ(d.desktop->fullscreen(), c.switches ? !was : was);
        EXPECT_EQ(d.last.fullscreen_changed, c.switches);
        if (c.switches) {
            EXPECT_EQ(d.last.frame, Frame::Whole);
        }
        EXPECT_TRUE(d.panel().keys.empty());
        EXPECT_EQ(d.panel().clicks, 0) << "Alt+Enter pressed the focused button";
    }
    // Under a box too, without answering it.
    d.key("M");
    d.panel().keys.clear();
    d.key("Return", kLeftAlt);
    EXPECT_TRUE(d.last.fullscreen_changed);
    EXPECT_NE(d.host.pending_message_box(), nullptr);
    EXPECT_TRUE(d.panel().answers.empty());
}

// The place of the picture depends on both the mode and the output size, so each switch is
// followed by the size event that goes with it. The same window point, (300, 230), is on the
// button at scale 2 and left of the 320-pixel border's edge in fullscreen.
TEST(DesktopInput, TheLetterboxFollowsTheSwitchAndTheOutputSize) {
    Desk d;
    d.open(Desk::Window{2, false, 640, 480});
    d.click_at(300, 230);  // windowed at scale 2
    EXPECT_EQ(d.panel().clicks, 1);
    d.key("F11");
    d.feed(SdlEventSample::window(SampleWindowEvent::SizeChanged, 1920, 1080));
    EXPECT_EQ(d.last.frame, Frame::Whole);
    d.click_at(300, 230);  // that place is now the black border
    EXPECT_EQ(d.panel().clicks, 1);
    // (920 - 320) / 4 = 150 and (520 - 60) / 4 = 115, the same spot on the button as before the
    // switch.
    d.click_at(920, 520);
    EXPECT_EQ(d.panel().clicks, 2);
    d.key("F11");
    d.feed(SdlEventSample::window(SampleWindowEvent::SizeChanged, 640, 480));
    d.click_at(300, 230);
    EXPECT_EQ(d.panel().clicks, 3);
}

TEST(DesktopInput, WindowEvents) {
    Desk d;
    d.open();
    // An uncovered window may have lost its contents, so the whole picture is due although nothing
    // on the screen changed.
    d.feed(SdlEventSample::window(SampleWindowEvent::Exposed));
    EXPECT_EQ(d.last.frame, Frame::Whole);
    d.desktop->result();
    EXPECT_FALSE(d.feed(SdlEventSample::window(SampleWindowEvent::FocusGained)));
    EXPECT_EQ(d.last.frame, Frame::None);
    // A move by hand is the form's new place, in twips.
    d.feed(SdlEventSample::window(SampleWindowEvent::Moved, 40, 60));
    // 40 pixels x 15 twips = 600, and 60 x 15 = 900.
    EXPECT_EQ(d.panel().Left, 600);
    EXPECT_EQ(d.panel().Top, 900);
    EXPECT_FALSE(d.last.ended);
    // Closing the window and SDL's quit event both end the run, and an ended run asks for no
    // further wake.
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit);
        Desk e;
        e.open();
        e.feed(quit ? SdlEventSample::quit() : SdlEventSample::window(SampleWindowEvent::Close));
        EXPECT_TRUE(e.last.ended);
        EXPECT_FALSE(e.last.wake_us.has_value());
    }
}

TEST(DesktopInput, TimersRunWhenDueAndAFrameComesOnlyWhenTheLookChanged) {
    Desk d;
    d.open();
    EXPECT_EQ(d.last.wake_us, 50'000);
    // One microsecond before the timer is due, it must not run.
    d.at(49'999);
    EXPECT_EQ(d.panel().blinks, 0);
    d.at(50'000);
    EXPECT_EQ(d.panel().blinks, 1);
    EXPECT_EQ(d.last.frame, Frame::None);  // a run that changed nothing visible
    EXPECT_EQ(d.last.wake_us, 100'000);
    d.panel().blink_shows = true;
    d.at(100'000);
    EXPECT_EQ(d.panel().blinks, 2);
    // Only the caption is different, so the step asks for the changes and not for a whole frame.
    EXPECT_EQ(d.last.frame, Frame::Changes);
    EXPECT_EQ(d.last.wake_us, 150'000);
    // Woken late by far (the machine slept): one late run, not a burst, and the rhythm goes on
    // from there.
    d.at(1'000'000);
    // The run due at 150'000 is made once, at 1'000'000, and the next is due a full period after
    // that, not at the next multiple missed.
    EXPECT_EQ(d.panel().blinks, 3);
    EXPECT_EQ(d.last.wake_us, 1'050'000);
    // While a box waits no timer runs and only input wakes the step.
    d.key("M");
    EXPECT_FALSE(d.last.wake_us.has_value());
    d.at(2'000'000);
    EXPECT_EQ(d.panel().blinks, 3);
    d.key("Escape");
    // With the box answered, the timer has a due time again.
    EXPECT_TRUE(d.last.wake_us.has_value());
}

// The loop wakes late and finds input waiting: each event reaches the screen in its place among
// the timers, by when it came, not by when the loop woke; a timer the same event opened
// before waits its turn.
TEST(DesktopInput, EventsAndTimersRunInTheOrderTheyCame) {
    // In the third row the loop wakes once, at 120'000, with both keys waiting. The A of 20'000
    // goes first, then the blink due at 50'000, then the B of 70'000, then the next blink. When a
    // key and a timer fall on the same moment, as in the last row, the timer goes first.
    const struct {
        const char* name;
        std::vector<std::pair<int64_t, const char*>> keys;  // when each came, real us
        int64_t woken_at;
        std::vector<std::string> order;
    } cases[] = {
        {"a key before the blink's due time", {{40'000, "A"}}, 60'000, {"key 65", "blink"}},
        {"a key after it", {{55'000, "A"}}, 60'000, {"blink", "key 65"}},
        {"keys either side",
         {{20'000, "A"}, {70'000, "B"}},
         120'000,
         {"key 65", "blink", "key 66", "blink"}},
        {"a key on the due time itself", {{50'000, "A"}}, 60'000, {"blink", "key 65"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desk d;
        d.open();
        d.panel().order.clear();
        // Take alone, without the step that feed adds: the events pile up, each with its own time,
        // until the single step below.
        for (const auto& [at, key] : c.keys)
            d.input->take(SdlEventSample::key_down(key).event(), at);
        d.at(c.woken_at);
        EXPECT_EQ(d.panel().order, c.order);
    }
}

// With no input at all the loop still runs the timers when they fall due.
TEST(DesktopInput, TimersRunWithNoEventAtAll) {
    Desk d;
    d.open();
    while (d.last.wake_us && *d.last.wake_us <= 1'000'000) d.at(*d.last.wake_us);
    // Each wake comes at the very time the step asked for, so no run is late: one each 50'000 us,
    // up to and including 1'000'000, makes 20.
    EXPECT_EQ(d.panel().blinks, 20);
}

}  // namespace
}  // namespace zor
