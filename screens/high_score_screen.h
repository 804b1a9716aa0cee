// The five best rows, and their erasing after a confirmation.
#pragma once

#include <string>

#include "module1/module1.h"
#include "module1/screen_names.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/layout.h"

namespace zor {

class Form7 final : public Form {
public:
    static constexpr const char* kName = kHighScoreScreen;
    // The window as the layout has it: caption, client area, colour, close box.
    static const FormLayout& window();
    Control* cancel_control() override { return &Command1; }  // ＯＫ

    Form7(Host& host, Module1& shared);

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();

    // "ＯＫ" ahead of the erase button and the list, so that the focus at load is on it.
    ZOR_CONTROL(Command1,
                {.kind = ControlKind::Button, .place = {2520, 2160, 1695, 255}, .caption = "ＯＫ"});
    ZOR_CONTROL(Command2, {.kind = ControlKind::Button,
                           .place = {600, 2160, 1695, 300},
                           .caption = "ハイスコア抹消"});
    ZOR_CONTROL(Text1, {.kind = ControlKind::TextBox,
                        .place = {480, 360, 3735, 1695},
                        .font = {"ＭＳ ゴシック", 9},
                        .back = RGB(255, 255, 255)});

private:
    Module1& shared_;
};

}  // namespace zor
