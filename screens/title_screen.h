// The title screen: the program starts here; its load reads the store and sets the defaults.
#pragma once

#include "module1/module1.h"
#include "module1/screen_names.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/layout.h"

namespace zor {

// The credit line under the title picture: this program's name and year.
inline constexpr const char* kCreditLine = "ゾルバトン 2026";

class Form1 final : public Form {
public:
    static constexpr const char* kName = kTitleScreen;
    // The window as the layout has it: caption, client area, colour, close box.
    static const FormLayout& window();

    Form1(Host& host, Module1& shared);

    void Form_Load() override;
    void Command2_Click();

private:
    static PictureRef title_picture();

public:
    ZOR_CONTROL(Label1, {.kind = ControlKind::Label,
                         .place = {0, 0, 6315, 645},
                         .caption = "＊＊＊＊ゾルバトン　  ２＊＊＊＊",
                         .font = {"ＭＳ Ｐゴシック", 18},
                         .fore = RGB(255, 255, 255),
                         .back = RGB(0, 0, 0),
                         .alignment = Alignment::Center});
    ZOR_CONTROL(Image1, {.kind = ControlKind::Picture,
                         .place = {0, 630, 6315, 4005},
                         .picture = title_picture,
                         .stretch = true});
    ZOR_CONTROL(Label2, {.kind = ControlKind::Label,
                         .place = {2310, 4095, 3900, 495},
                         .caption = kCreditLine,
                         .font = {"ＭＳ Ｐゴシック", 24, false, true, true},
                         .fore = RGB(255, 192, 192),
                         .transparent = true,
                         .alignment = Alignment::Center});
    // Ahead of the other button, so that the focus at load is on the start button.
    ZOR_CONTROL(Command2, {.kind = ControlKind::Button,
                           .place = {4620, 3465, 1590, 330},
                           .caption = "ＧＡＭＥ　ＳＴＡＲＴ"});
    // A hint that F1 opens the help; the button itself does nothing.
    ZOR_CONTROL(Command1, {.kind = ControlKind::Button,
                           .place = {4620, 3780, 1590, 330},
                           .caption = "ＨＥＬＰ：Ｆ１キー"});

private:
    Module1& shared_;
};

}  // namespace zor
