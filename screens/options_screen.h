// The options: the quota, and the MIDI tune and the WAVE effects on or off.
#pragma once

#include "module1/module1.h"
#include "module1/screen_names.h"
#include "platform/forms/control.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/forms/layout.h"

namespace zor {

// Until ＯＫ is clicked the controls alone hold the player's choices, so キャンセル has nothing to undo:
// it just drops the form.
class Form3 final : public Form {
public:
    // Goes to the Form constructor and to register_front_end(), so both use one name for the
    // screen.
    static constexpr const char* kName = kOptionsScreen;
    // The window as the layout has it: caption, client area, colour, close box.
    static const FormLayout& window();
    // Its click reaches iii_Click() with 1, which skips the writes to Opti and only leaves the
    // screen.
    Control* cancel_control() override { return &iii[1]; }  // キャンセル

    // Keeps a reference to shared, which must therefore outlive the form.
    Form3(Host& host, Module1& shared);

    void Form_Load() override;
    // Index is the button's place in iii: 0 stores the choices, any other value leaves Opti as it
    // was.
    void iii_Click(int Index);

private:
    static inline const Font kSmall{"ＭＳ Ｐゴシック", 11.25};

public:
    ZOR_CONTROL(Label1, {.kind = ControlKind::Label,
                         .place = {480, 210, 3690, 540},
                         .caption = "ＯＰＴＩＯＮ",
                         .font = {"ＭＳ Ｐゴシック", 24},
                         .transparent = true,
                         .alignment = Alignment::Center});
    // The indexes are 0 and 2, with no 1, so don't walk this array by counting up.
    ZOR_CONTROL_ARRAY(Label2,
                      {.index = 0,
                       .kind = ControlKind::Label,
                       .place = {240, 840, 1950, 225},
                       .caption = "ノルマの量設定は？",
                       .font = kSmall,
                       .transparent = true},
                      {.index = 2,
                       .kind = ControlKind::Label,
                       .place = {810, 1485, 3495, 225},
                       .caption = "ＭＩＤＩ鳴らす？（初期設定はありです）",
                       .font = kSmall,
                       .transparent = true});
    // Ahead of the choices, so that the focus at load is on "ＯＫ".
    ZOR_CONTROL_ARRAY(iii,
                      {.index = 0,
                       .kind = ControlKind::Button,
                       .place = {240, 2520, 1695, 375},
                       .caption = "ＯＫ"},
                      {.index = 1,
                       .kind = ControlKind::Button,
                       .place = {2760, 2520, 1695, 375},
                       .caption = "キャンセル"});
    // The index carries the meaning: choice i stands for a quota of 200 * (i + 1), so 200, 400 and
    // 600. Form_Load() and iii_Click() both count on that, and iii_Click() loops over exactly 0 to
    // 2; a fourth choice needs changes there too. The value set here lasts only until Form_Load()
    // picks the stored one.
    ZOR_CONTROL_ARRAY(opt1,
                      {.index = 0,
                       .kind = ControlKind::OptionButton,
                       .place = {480, 1080, 1380, 225},
                       .caption = "少なく"},
                      {.index = 1,
                       .kind = ControlKind::OptionButton,
                       .place = {2040, 1080, 1380, 225},
                       .caption = "普通",
                       .value = 1},
                      {.index = 2,
                       .kind = ControlKind::OptionButton,
                       .place = {3570, 1080, 1380, 225},
                       .caption = "多く"});
    // Bound to Opti[0]; Form_Load() replaces the value given here.
    ZOR_CONTROL(OPT3, {.kind = ControlKind::CheckBox,
                       .place = {840, 1800, 4110, 225},
                       .caption = "ＭＩＤＩ（チェックを入れると作動します）",
                       .value = 1});
    // Bound to Opti[1], in the same way.
    ZOR_CONTROL(OPT4, {.kind = ControlKind::CheckBox,
                       .place = {840, 2160, 4110, 225},
                       .caption = "ＷＡＶＥ（チェックを入れると作動します）",
                       .value = 1});

private:
    // The settings shared with the other screens; what ＯＫ writes here is what they read next.
    Module1& shared_;
};

}  // namespace zor
