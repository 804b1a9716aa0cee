#include "screens/title_screen.h"

#include "media/art.h"
#include "platform/forms/host.h"
#include "platform/forms/layout.h"
#include "platform/os/settings_store.h"
#include "records/settings.h"

namespace zor {
namespace {

PictureRef title_picture() {
    return art().title;
}
PictureRef title_icon() {
    return art().title_icon;
}

constexpr FormLayout kWindow{.caption = "ゾルバトンＳＰ",
                             .client = {750, 855, 6300, 4785},
                             .close_box = true,
                             .icon = title_icon};

const LayoutRow kRows[] = {
    {.name = "Label1",
     .kind = ControlKind::Label,
     .place = {0, 0, 6315, 645},
     .caption = "＊＊＊＊ゾルバトン　  ２＊＊＊＊",
     .font = {"ＭＳ Ｐゴシック", 18},
     .fore = RGB(255, 255, 255),
     .back = RGB(0, 0, 0),
     .alignment = Alignment::Center},
    {.name = "Image1",
     .kind = ControlKind::Picture,
     .place = {0, 630, 6315, 4005},
     .picture = title_picture,
     .stretch = true},
    {.name = "Label2",
     .kind = ControlKind::Label,
     .place = {2310, 4095, 3900, 495},
     .caption = kCreditLine,
     .font = {"ＭＳ Ｐゴシック", 24, false, true, true},
     .fore = RGB(255, 192, 192),
     .transparent = true,
     .alignment = Alignment::Center},
    {.name = "Command2",
     .kind = ControlKind::Button,
     .place = {4620, 3465, 1590, 330},
     .caption = "ＧＡＭＥ　ＳＴＡＲＴ"},
    // A hint that F1 opens the help; the button itself does nothing.
    {.name = "Command1",
     .kind = ControlKind::Button,
     .place = {4620, 3780, 1590, 330},
     .caption = "ＨＥＬＰ：Ｆ１キー"},
};

}  // namespace

Form1::Form1(Host& host, Module1& shared)
    : Form(host, "Form1"),
      Label1(*this, ControlKind::Label, "Label1"),
      Image1(*this, ControlKind::Picture, "Image1"),
      Label2(*this, ControlKind::Label, "Label2"),
      Command2(*this, ControlKind::Button, "Command2"),
      Command1(*this, ControlKind::Button, "Command1"),
      shared_(shared) {
    apply_layout(*this, kWindow);
    apply_layout(*this, kRows);
    Command2.Click = [this] { Command2_Click(); };
}

void Form1::Form_Load() {
    // A host without a store (some platform tests) reads nothing, as a first start does.
    SettingsStore* store = host().services().store;
    if (store) LoadSettings(shared_, *store);
    shared_.NewLine = "\r\n";
    shared_.Opti[2] = 400;
    shared_.Opti[1] = 1;
    shared_.Opti[0] = 1;
    if (store) LoadSettings(shared_, *store);
}

void Form1::Command2_Click() {
    host().show("Form2");
    host().unload(*this);
}

}  // namespace zor
