#include "screens/options_screen.h"

#include "platform/forms/host.h"
#include "platform/forms/layout.h"
#include "platform/forms/numbers.h"

namespace zor {
namespace {

constexpr FormLayout kWindow{
    .caption = "オプション", .client = {750, 1035, 4830, 3255}, .close_box = false};

const Font kSmall{"ＭＳ Ｐゴシック", 11.25};

const LayoutRow kRows[] = {
    {.name = "Label1",
     .kind = ControlKind::Label,
     .place = {480, 210, 3690, 540},
     .caption = "ＯＰＴＩＯＮ",
     .font = {"ＭＳ Ｐゴシック", 24},
     .transparent = true,
     .alignment = Alignment::Center},
    {.name = "Label2",
     .index = 0,
     .kind = ControlKind::Label,
     .place = {240, 840, 1950, 225},
     .caption = "ノルマの量設定は？",
     .font = kSmall,
     .transparent = true},
    {.name = "opt1",
     .index = 0,
     .kind = ControlKind::OptionButton,
     .place = {480, 1080, 1380, 225},
     .caption = "少なく"},
    {.name = "opt1",
     .index = 1,
     .kind = ControlKind::OptionButton,
     .place = {2040, 1080, 1380, 225},
     .caption = "普通",
     .value = 1},
    {.name = "opt1",
     .index = 2,
     .kind = ControlKind::OptionButton,
     .place = {3570, 1080, 1380, 225},
     .caption = "多く"},
    {.name = "Label2",
     .index = 2,
     .kind = ControlKind::Label,
     .place = {810, 1485, 3495, 225},
     .caption = "ＭＩＤＩ鳴らす？（初期設定はありです）",
     .font = kSmall,
     .transparent = true},
    {.name = "OPT3",
     .kind = ControlKind::CheckBox,
     .place = {840, 1800, 4110, 225},
     .caption = "ＭＩＤＩ（チェックを入れると作動します）",
     .value = 1},
    {.name = "OPT4",
     .kind = ControlKind::CheckBox,
     .place = {840, 2160, 4110, 225},
     .caption = "ＷＡＶＥ（チェックを入れると作動します）",
     .value = 1},
    {.name = "iii",
     .index = 0,
     .kind = ControlKind::Button,
     .place = {240, 2520, 1695, 375},
     .caption = "ＯＫ"},
    {.name = "iii",
     .index = 1,
     .kind = ControlKind::Button,
     .place = {2760, 2520, 1695, 375},
     .caption = "キャンセル"},
};

}  // namespace

Form3::Form3(Host& host, Module1& shared)
    : Form(host, "Form3"),
      Label1(*this, ControlKind::Label, "Label1"),
      Label2(*this, ControlKind::Label, "Label2", {0, 2}),
      iii(*this, ControlKind::Button, "iii", 2),
      opt1(*this, ControlKind::OptionButton, "opt1", 3),
      OPT3(*this, ControlKind::CheckBox, "OPT3"),
      OPT4(*this, ControlKind::CheckBox, "OPT4"),
      shared_(shared) {
    apply_layout(*this, kWindow);
    apply_layout(*this, kRows);
    iii.on_click([this](int Index) { iii_Click(Index); });
}

void Form3::Form_Load() {
    const int32_t k = round_half_even(shared_.Opti[2] / 200.0 - 1);
    // The store's quota is kept within 100 to 700, so k always names one of the three.
    if (opt1.has(k)) {
        for (auto& other : opt1) other->Value = 0;
        opt1[k].Value = 1;
    }
    OPT3.Value = shared_.Opti[0];
    OPT4.Value = shared_.Opti[1];
}

void Form3::iii_Click(int Index) {
    if (Index == 0) {
        for (int i = 0; i <= 2; ++i)
            if (opt1[i].Value) shared_.Opti[2] = 200 * (i + 1);
        shared_.Opti[0] = OPT3.Value;
        shared_.Opti[1] = OPT4.Value;
    }
    host().show("Form2");
    host().unload(*this);
}

}  // namespace zor
