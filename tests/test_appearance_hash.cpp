/*
 * Checks appearance_hash from both sides: it must move when something drawn changes, and stay put
 * when nothing drawn does. The first two tests use a small form with a label nested in a box, and
 * hash it before and after direct edits. The last runs the test screen under a host, so that the
 * changes come from a timer and a key press instead.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/forms/appearance_hash.h"
#include "platform/forms/keys.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_form.h"

namespace zor {
namespace {

// The label sits inside the box, so the list of changes can also cover a parent being hidden while
// its child's own properties stay the same.
struct Sample : Form {
    explicit Sample(Host& host)
        : Form(host, "Sample"),
          box(*this, ControlKind::Box, "Frame1"),
          label(&box, ControlKind::Label, "Label1"),
          button(*this, ControlKind::Button, "Command1") {
        ScaleWidth = 3000;
        ScaleHeight = 2000;
        label.Caption = "ゾルバトン";
        button.Caption = "OK";
    }
    Control box;
    Control label;
    Control button;
};

// Every property the renderer draws moves the fingerprint, so the window cannot miss a frame.
TEST(AppearanceHash, EveryDrawnPropertyChangesIt) {
    testing::HostFixture fx;
    // Each entry must really alter the value a new Sample starts with, or the comparison below
    // fails for a property that is hashed correctly. The two caption changes differ in kind: one
    // swaps the last character for another of the same byte length, the other makes the text
    // longer. A newly drawn property needs its own entry here.
    const std::function<void(Sample&)> changes[] = {
        [](Sample& f) { f.label.Left += 15; },
        [](Sample& f) { f.label.Top += 15; },
        [](Sample& f) { f.label.Width += 15; },
        [](Sample& f) { f.label.Height += 15; },
        [](Sample& f) { f.label.Visible = false; },
        [](Sample& f) { f.box.Visible = false; },
        [](Sample& f) { f.label.Enabled = false; },
        [](Sample& f) { f.label.Caption = "ゾルバトソ"; },
        [](Sample& f) { f.label.Caption += " "; },
        [](Sample& f) { f.label.font.name = "ＭＳ ゴシック"; },
        [](Sample& f) { f.label.font.size = 10; },
        [](Sample& f) { f.label.font.bold = true; },
        [](Sample& f) { f.label.font.italic = true; },
        [](Sample& f) { f.label.font.underline = true; },
        [](Sample& f) { f.label.ForeColor = RGB(255, 0, 0); },
        [](Sample& f) { f.label.BackColor = RGB(0, 0, 255); },
        [](Sample& f) { f.label.transparent = true; },
        [](Sample& f) { f.label.alignment = Alignment::Center; },
        [](Sample& f) { f.label.border = true; },
        [](Sample& f) { f.label.picture = make_picture("dot", 1, 1, {0xFF000000u}); },
        [](Sample& f) { f.label.stretch = true; },
        [](Sample& f) { f.label.FillColor = RGB(1, 2, 3); },
        [](Sample& f) { f.label.filled = true; },
        [](Sample& f) { f.label.BorderColor = RGB(1, 2, 3); },
        [](Sample& f) { f.label.BorderWidth = 2; },
        [](Sample& f) { f.label.Value = 1; },
        [](Sample& f) { f.button.pressed = true; },
        [](Sample& f) { f.set_focus(&f.button); },
        [](Sample& f) { f.ScaleWidth += 15; },
        [](Sample& f) { f.ScaleHeight += 15; },
        [](Sample& f) { f.BackColor = RGB(0, 0, 0); },
        [](Sample& f) { f.Line(0, 0, 150, 150, RGB(255, 0, 0)); },
    };
    // Every change gets a new form, so no entry can pass on the strength of an earlier one.
    for (size_t i = 0; i < std::size(changes); ++i) {
        Sample form(fx.host);
        const uint64_t before = appearance_hash(form);
        // Hashing twice without a change rules out a value that varies by itself, which would make
        // the inequality below meaningless.
        EXPECT_EQ(appearance_hash(form), before) << "change " << i;
        changes[i](form);
        EXPECT_NE(appearance_hash(form), before) << "change " << i;
    }
}

TEST(AppearanceHash, SameLookSameFingerprintAndUndrawnFieldsLeaveItAlone) {
    testing::HostFixture fx;
    Sample form(fx.host);
    const uint64_t start = appearance_hash(form);
    // Moving away and back must restore the hash: it depends on the present values, not on how
    // many edits led to them.
    form.label.Left += 15;
    form.label.Left -= 15;
    EXPECT_EQ(appearance_hash(form), start);
    // Tab order, a click handler and the window title are not part of the drawn client area, so
    // all three are changed together before one comparison.
    form.label.TabStop = false;
    form.button.Click = [] {};
    form.Caption = "the window's title, not the client area";
    EXPECT_EQ(appearance_hash(form), start);
    // A drawing wiped by Cls looks as it did before the line.
    form.Line(0, 0, 150, 150, RGB(255, 0, 0));
    form.Cls();
    EXPECT_EQ(appearance_hash(form), start);
}

// The test screen's timer only counts: an idle screen needs no frame, a key that moves the
// ball does.
TEST(AppearanceHash, IdleTimerRunsChangeNothingAndAMoveChangesIt) {
    testing::HostFixture fx;
    TestApplication app;
    app.register_forms(fx.host);
    fx.host.start(app.first_form());
    const Form& form = *fx.host.active_form();
    // Taken after start, so that the text filled in by Form_Load is already part of the reference
    // value.
    const uint64_t idle = appearance_hash(form);
    // The clock is manual, so this second takes no real waiting; the timers due in it run at their
    // own times.
    fx.advance_ms(1000);
    EXPECT_EQ(appearance_hash(form), idle);
    // The right arrow adds 100 to Image1.Left, taking it from 240 to 340.
    fx.host.key_down(kKeyRight, 0);
    EXPECT_NE(appearance_hash(form), idle);
}

}  // namespace
}  // namespace zor
