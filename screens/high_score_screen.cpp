#include "screens/high_score_screen.h"

#include "media/art.h"
#include "platform/forms/host.h"
#include "platform/forms/layout.h"

namespace zor {
namespace {

PictureRef high_score_icon() {
    return art().highscore_icon;
}

constexpr FormLayout kWindow{.caption = "ハイスコア",
                             .client = {930, 1215, 4680, 2535},
                             .close_box = true,
                             .icon = high_score_icon};

const LayoutRow kRows[] = {
    {.name = "Text1",
     .kind = ControlKind::TextBox,
     .place = {480, 360, 3735, 1695},
     .font = {"ＭＳ ゴシック", 9},
     .back = RGB(255, 255, 255)},
    {.name = "Command2",
     .kind = ControlKind::Button,
     .place = {600, 2160, 1695, 300},
     .caption = "ハイスコア抹消"},
    {.name = "Command1",
     .kind = ControlKind::Button,
     .place = {2520, 2160, 1695, 255},
     .caption = "ＯＫ"},
};

constexpr int kShownRows = 5;

}  // namespace

Form7::Form7(Host& host, Module1& shared)
    : Form(host, "Form7"),
      Command1(*this, ControlKind::Button, "Command1"),
      Command2(*this, ControlKind::Button, "Command2"),
      Text1(*this, ControlKind::TextBox, "Text1"),
      shared_(shared) {
    apply_layout(*this, kWindow);
    apply_layout(*this, kRows);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
}

void Form7::Form_Load() {
    for (int i = 0; i < kShownRows; ++i) {
        Text1.Caption += std::to_string(i + 1);
        Text1.Caption += "：";
        Text1.Caption += std::to_string(shared_.HighScore[i]);
        Text1.Caption += ":";
        Text1.Caption += shared_.HighScoreWhen[i];
        Text1.Caption += shared_.NewLine;
    }
}

void Form7::Command1_Click() {
    host().unload(*this);
    host().show("Form2");
}

void Form7::Command2_Click() {
    host().MsgBox("やってもいいのですか？", MessageBoxButtons::OKCancel, MessageBoxIcon::Question,
                  [this](MessageBoxAnswer answer) {
                      if (answer != MessageBoxAnswer::OK) return;
                      // Row 5 and the list on screen stay as they are.
                      for (int i = 0; i < kShownRows; ++i) {
                          shared_.HighScore[i] = 0;
                          shared_.HighScoreWhen[i] = "";
                      }
                      host().MsgBox("消しました。", MessageBoxButtons::OK, MessageBoxIcon::None);
                  });
}

}  // namespace zor
