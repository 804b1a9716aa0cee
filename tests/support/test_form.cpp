/*
 * Builds a fixed screen whose controls have known places, captions and values, and the small
 * application that offers it to a host. Input changes little: the arrow keys move the picture, the
 * timer and the key handler count their calls, and the buttons open message boxes or end the
 * program. Tests can therefore tell a change they caused from one that came by itself.
 */
#include "tests/support/test_form.h"

#include "media/sound_player.h"
#include "platform/formats/json_writer.h"
#include "platform/forms/host.h"
#include "platform/forms/keys.h"
#include "platform/forms/message_box.h"

namespace zor {
namespace {

// The first string gives the width, height, number of colours and characters per pixel. Four
// colour entries follow, then sixteen rows of sixteen characters; the dot is the transparent
// colour.
const char* const ball_xpm[] = {
    "16 16 4 1",        ". c None",         "r c #FF0000",      "d c #800000",
    "k c #000000",      "......r.........", ".....rr...r.....", "....rrr..rr.....",
    "...rrrr.rrr.....", "....kkkkkk......", "...kddddddk.....", "..kddddddddk....",
    ".kddkddddkddk...", ".kddkddddkddk...", ".kddddddddddk...", ".kddkddddkddk...",
    ".kdddkkkkdddk...", "..kddddddddk....", "...kddddddk.....", "....kkkkkk......",
    "................",
};

}  // namespace

// Label2 takes the address of Frame1 as its parent, so Frame1 has to be declared before it in the
// class. The two Option1 controls share a name and are told apart by the index 0 or 1.
TestForm::TestForm(Host& host)
    : Form(host, "TestForm"),
      Label1(*this, ControlKind::Label, "Label1"),
      Image1(*this, ControlKind::Picture, "Image1"),
      Shape1(*this, ControlKind::Shape, "Shape1"),
      Frame1(*this, ControlKind::Box, "Frame1"),
      Label2(&Frame1, ControlKind::Label, "Label2"),
      Command1(*this, ControlKind::Button, "Command1"),
      Command2(*this, ControlKind::Button, "Command2"),
      Option1{{*this, ControlKind::OptionButton, "Option1", 0},
              {*this, ControlKind::OptionButton, "Option1", 1}},
      Check1(*this, ControlKind::CheckBox, "Check1"),
      Text1(*this, ControlKind::TextBox, "Text1"),
      Timer1(*this, "Timer1", 50, true),
      MMControl1(*this, "MMControl1") {
    Caption = "テスト画面";
    Left = 750;
    Top = 855;
    ScaleWidth = 6300;
    ScaleHeight = 4785;
    BackColor = RGB(255, 224, 192);

    Label1.Left = 0, Label1.Top = 0, Label1.Width = 6300, Label1.Height = 645;
    Label1.Caption = "＊＊＊＊ゾルバトン　テスト＊＊＊＊";
    Label1.ForeColor = RGB(255, 255, 255);
    Label1.BackColor = RGB(0, 0, 0);
    Label1.alignment = Alignment::Center;
    Label1.font = {"ＭＳ Ｐゴシック", 18, false, false, false};

    Image1.Left = 240, Image1.Top = 840, Image1.Width = 960, Image1.Height = 960;
    Image1.stretch = true;
    Image1.picture = picture_from_xpm(ball_xpm, "ball");

    // Top and Height add up to 4410 + 375 = 4785, the ScaleHeight, so the strip ends at the bottom
    // edge.
    Shape1.Left = 0, Shape1.Top = 4410, Shape1.Width = 6300, Shape1.Height = 375;
    Shape1.filled = true;
    Shape1.FillColor = RGB(128, 64, 0);
    Shape1.BorderColor = RGB(128, 64, 64);

    Frame1.Left = 1440, Frame1.Top = 840, Frame1.Width = 2400, Frame1.Height = 615;
    Frame1.BackColor = RGB(255, 192, 192);
    // The label is as large as Frame1 and transparent, which leaves the box's own colour showing
    // behind the text.
    Label2.Left = 0, Label2.Top = 0, Label2.Width = 2400, Label2.Height = 615;
    Label2.transparent = true;
    Label2.Caption = "1ＰＬＡＹＥＲ\r\n350pts";
    Label2.font = {"ＭＳ ゴシック", 11.25, true, false, false};

    Command1.Left = 4080, Command1.Top = 840, Command1.Width = 1590, Command1.Height = 330;
    Command1.Caption = "ＧＡＭＥ　ＳＴＡＲＴ";
    // Inside the constructor the plain name host is the parameter, so this-> is needed to reach
    // the member function; the lambda runs later and captures only this. The answer arrives in the
    // callback, where OK opens a second box and any other answer does nothing.
    Command1.Click = [this] {
        this->host().MsgBox("やってもいいのですか？", MessageBoxButtons::OKCancel,
                            MessageBoxIcon::Question, [this](MessageBoxAnswer a) {
                                if (a == MessageBoxAnswer::OK)
                                    this->host().MsgBox("消しました。", MessageBoxButtons::OK,
                                                        MessageBoxIcon::None);
                            });
    };
    Command2.Left = 4080, Command2.Top = 1260, Command2.Width = 1590, Command2.Height = 330;
    Command2.Caption = "終了";
    Command2.Click = [this] { this->host().end_program(); };

    for (int i = 0; i < 2; ++i) {
        // The buttons start at 1440 and 2940. With a width of 1380 that leaves a gap of 120
        // between them.
        Option1[i].Left = 1440 + 1500.0f * i, Option1[i].Top = 1680;
        Option1[i].Width = 1380, Option1[i].Height = 225;
        Option1[i].BackColor = BackColor;
        Option1[i].font = {"ＭＳ Ｐゴシック", 11.25, false, false, false};
    }
    Option1[0].Caption = "少なく";
    Option1[1].Caption = "普通";
    Option1[1].Value = 1;
    Check1.Left = 1440, Check1.Top = 2040, Check1.Width = 4110, Check1.Height = 225;
    Check1.Caption = "ＭＩＤＩ（チェックを入れると作動します）";
    Check1.BackColor = BackColor;
    Check1.Value = 1;
    Check1.font = {"ＭＳ Ｐゴシック", 11.25, false, false, false};

    Text1.Left = 240, Text1.Top = 2400, Text1.Width = 3735, Text1.Height = 1695;
    Text1.BackColor = RGB(255, 255, 255);
    Text1.font = {"ＭＳ ゴシック", 9, false, false, false};

    // The handler must not touch anything drawn: the appearance hash test expects the screen to
    // look the same after the timer has run.
    Timer1.on_timer = [this] { ++ticks; };
}

void TestForm::Form_Load() {
    // Clearing first keeps a repeated load from appending to the old text. The five lines then
    // count up as the scores fall, from 1 with 5000 to 5 with 1000.
    Text1.Caption = "";
    for (int i = 0; i < 5; ++i)
        Text1.Caption += std::to_string(i + 1) + "：" + std::to_string(1000 * (5 - i)) +
                         ":2026/12/20 9:05:07\r\n";
}

void TestForm::Form_KeyDown(int key_code, int) {
    // Counted before the key is examined, so keys without an action count too.
    ++keys;
    if (key_code == kKeyLeft) Image1.Left -= 100;
    if (key_code == kKeyRight) Image1.Left += 100;
    if (key_code == kKeyDown) {
        PlayCue(MMControl1, host().services().program_folder, "snd.wav");
    }
    if (key_code == kKeyE) host().end_program();
}

void TestApplication::register_forms(Host& host) {
    // Each call of the factory makes a new form, so ticks and keys start again from zero.
    host.register_form("TestForm", [](Host& h) { return std::make_unique<TestForm>(h); });
}

// This application has no arenas, so their key gets an empty object after the shared values.
void TestApplication::dump_state(JsonWriter& json) const {
    dump_shared(shared_, json);
    json.key("arenas").begin_object().end_object();
}

}  // namespace zor
