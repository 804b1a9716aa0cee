// The hub: every other screen returns here, and every opening saves the store.
#pragma once

#include "module1/module1.h"
#include "module1/screen_names.h"
#include "platform/forms/control.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/forms/layout.h"
#include "platform/forms/timer.h"

namespace zor {

class SpriteBank;

class Form2 final : public Form {
public:
    static constexpr const char* kName = kModeSelectScreen;
    // The window as the layout has it: caption, client area, colour, close box.
    static const FormLayout& window();
    // Its pulse is hidden under the help: waking 64 times a second for it costs a core's
    // percent for nothing.
    bool waits_under_help() const override { return true; }

    Form2(Host& host, Module1& shared, SpriteBank& bank);

    void Form_Load() override;
    // Points at a member, so the result is good only as long as the form exists.
    const Timer* frame_timer() const override { return &Timer1; }

    // Index picks directly from a table of four screen names, so it must be 0 to 3, as the indices
    // of Com are.
    void Com_Click(int Index);
    // This handler and the next set WatchMode to 1 and open the same screens as Com 0 and Com 1.
    void Command4_Click();
    void Command5_Click();
    void Command2_Click();
    void Timer1_Timer();

    // Both the banner's starting Top and the sign that it is growing. Being a whole number, it is
    // met again exactly after a step of 1 away and back.
    static constexpr float kBannerGrowingTop = 105;

    // The "ＧＡＭＥ　ＭＯＤＥ" banner, pulsed by Timer1; it answers no click and the focus
    // passes over it.
    ZOR_CONTROL(Command1, {.kind = ControlKind::Button,
                           .place = {240, kBannerGrowingTop, 5895, 855},
                           .caption = "ＧＡＭＥ　ＭＯＤＥ",
                           .font = {"ＭＳ ゴシック", 11.25},
                           .back = RGB(192, 192, 192),
                           .tab_stop = false});
    // The indices follow kComScreens: 0 opens Form4, 1 Form6, 2 Form3 and 3 Form7. A new button
    // needs an entry there too.
    ZOR_CONTROL_ARRAY(Com,
                      {.index = 0,
                       .kind = ControlKind::Button,
                       .place = {1560, 1200, 3060, 540},
                       .caption = "コンピュータ対戦モード"},
                      {.index = 1,
                       .kind = ControlKind::Button,
                       .place = {1575, 2160, 3060, 540},
                       .caption = "スコアトライアル"},
                      {.index = 2,
                       .kind = ControlKind::Button,
                       .place = {1575, 3120, 3060, 540},
                       .caption = "オプション"},
                      {.index = 3,
                       .kind = ControlKind::Button,
                       .place = {1575, 3840, 3060, 540},
                       .caption = "ハイスコア"});
    // The watching counterpart of Com 0, leading to Form4.
    ZOR_CONTROL(Command4, {.kind = ControlKind::Button,
                           .place = {1560, 1800, 3135, 255},
                           .caption = "観戦モード"});
    // The watching counterpart of Com 1, leading to Form6.
    ZOR_CONTROL(Command5, {.kind = ControlKind::Button,
                           .place = {1560, 2760, 3135, 255},
                           .caption = "観戦モード"});
    ZOR_CONTROL(Command2,
                {.kind = ControlKind::Button, .place = {1560, 4560, 3015, 255}, .caption = "終了"});
    Timer Timer1;

private:
    Module1& shared_;
    SpriteBank& bank_;
};

// A font size as the font keeps it: a fixed-point number with four decimals.
double font_size_as_kept(double points);

}  // namespace zor
