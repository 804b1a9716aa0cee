// The program's own help, opened by F1 over any screen and closed back to it, in the language
// the run was given; its texts are set at load.
#pragma once

#include <string>

#include "module1/screen_names.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/layout.h"

namespace zor {

class HelpForm final : public Form {
public:
    static constexpr const char* kName = kHelpScreen;
    // The window as the layout has it: caption, client area, colour, close box.
    static const FormLayout& window();
    Control* cancel_control() override { return &Command1; }  // 閉じる

    explicit HelpForm(Host& host);

    void Form_Load() override;
    void Form_KeyDown(int key_code, int shift) override;
    void Command1_Click();
    void Command2_Click();  // the other page
    void port_settings_changed() override;

    static constexpr int kPageCount = 2;

private:
    void show_page(int page);
    void show_texts();

    int page_ = 0;

public:
    // First, so that Enter and Space close at once.
    ZOR_CONTROL(Command1, {.kind = ControlKind::Button, .place = {2760, 4755, 1695, 375}});
    ZOR_CONTROL(Command2, {.kind = ControlKind::Button, .place = {5040, 4755, 1695, 375}});
    // The port's settings.
    ZOR_CONTROL(Command3, {.kind = ControlKind::Button, .place = {240, 4755, 1695, 375}});
    ZOR_CONTROL(Label1, {.kind = ControlKind::Label,
                         .place = {0, 0, 7200, 555},
                         .font = {"ＭＳ Ｐゴシック", 18},
                         .fore = RGB(255, 255, 255),
                         .back = RGB(0, 0, 0),
                         .alignment = Alignment::Center});
    ZOR_CONTROL(Label2, {.kind = ControlKind::Label,
                         .place = {240, 690, 6720, 3960},
                         .font = {"ＭＳ ゴシック", 9},
                         .transparent = true});
    ZOR_CONTROL(Label3, {.kind = ControlKind::Label,
                         .place = {240, 2010, 6720, 210},
                         .font = {"ＭＳ ゴシック", 9},
                         .transparent = true});
    // The settings file's path, filled in at load.
    ZOR_CONTROL(Label4, {.kind = ControlKind::Label,
                         .place = {240, 2280, 6720, 330},
                         .font = {"ＭＳ ゴシック", 9},
                         .back = RGB(255, 255, 255),
                         .border = true});
    // Which page of how many.
    ZOR_CONTROL(Label5, {.kind = ControlKind::Label,
                         .place = {1995, 4830, 705, 210},
                         .font = {"ＭＳ ゴシック", 9},
                         .transparent = true,
                         .alignment = Alignment::Center});
};

// Where the options and the high scores are kept: the store's folder and file.
std::string settings_file_path(const Host& host);

}  // namespace zor
