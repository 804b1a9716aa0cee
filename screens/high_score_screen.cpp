/*
 * Lists the five rows once, at load, and can erase them after a confirmation. Erasing changes only
 * the shared table in memory; the file follows when OK leads back to mode select, whose load saves
 * the settings.
 */
#include "screens/high_score_screen.h"

#include "media/art.h"
#include "module1/screen_names.h"
#include "platform/forms/host.h"
#include "platform/forms/layout.h"

namespace zor {
namespace {

// A function, not a picture, so that kWindow can be constexpr while art() is called at run time.
PictureRef high_score_icon() {
    return art().highscore_icon;
}

constexpr FormLayout kWindow{.caption = "ハイスコア",
                             .client = {930, 1215, 4680, 2535},
                             .close_box = true,
                             .icon = high_score_icon};

constexpr int kShownRows = 5;

}  // namespace

const FormLayout& Form7::window() {
    return kWindow;
}

Form7::Form7(Host& host, Module1& shared) : Form(host, kName), shared_(shared) {
    apply_layout(*this, kWindow);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
}

// Appends to the caption, so it counts on an empty one. A row reads as its number from 1, a wide
// colon, the points, a plain colon and the date text.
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
    host().show(kModeSelectScreen);
}

void Form7::Command2_Click() {
    host().MsgBox("やってもいいのですか？", MessageBoxButtons::OKCancel, MessageBoxIcon::Question,
                  [this](MessageBoxAnswer answer) {
                      if (answer != MessageBoxAnswer::OK) return;
                      // Row 5 and the list on screen stay as they are.
                      for (int i = 0; i < kShownRows; ++i) {
                          // Zero points with an empty date is the form that table_rows in
                          // records/settings.cpp skips as an erased row.
                          shared_.HighScore[i] = 0;
                          shared_.HighScoreWhen[i] = "";
                      }
                      host().MsgBox("消しました。", MessageBoxButtons::OK, MessageBoxIcon::None);
                  });
}

}  // namespace zor
