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

// What the form draws beyond each control's own properties (those the property table walks in
// ControlProperties) moves the fingerprint too, so the window cannot miss a frame: a container
// hiding what it holds, a caption that differs by a trailing blank, the focus, the form's own
// size and colour, and what it drew on itself.
TEST(AppearanceHash, WhatTheFormDrawsBeyondItsControlsChangesIt) {
    testing::HostFixture fx;
    const std::function<void(Sample&)> changes[] = {
        [](Sample& f) { f.box.Visible = false; },
        [](Sample& f) { f.label.Caption += " "; },
        [](Sample& f) { f.set_focus(&f.button); },
        [](Sample& f) { f.ScaleWidth += 15; },
        [](Sample& f) { f.ScaleHeight += 15; },
        [](Sample& f) { f.BackColor = RGB(0, 0, 0); },
        [](Sample& f) { f.Line(0, 0, 150, 150, RGB(255, 0, 0)); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        Sample form(fx.host);
        const uint64_t before = appearance_hash(form);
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
