#include "screens/help_screen.h"

#include "media/art.h"
#include "platform/forms/host.h"
#include "platform/formats/ini_text.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"
#include "platform/os/paths.h"
#include "platform/os/settings_store.h"
#include "records/settings.h"

namespace zor {
namespace {

PictureRef program_icon() {
    return art().title_icon;
}

constexpr FormLayout kWindow{.caption = "ヘルプ",
                             .client = {750, 855, 7200, 6150},
                             .close_box = false,
                             .icon = program_icon};

constexpr const char* kBody =
    "【遊び方】\r\n"
    "上から落ちてくる自分の玉を ← → で動かし、床を歩く人の上に落として"
    "踏みつぶします。踏むと得点が入り、「ＨＩＴ！」が飛んでいる間に続けて踏むと"
    "連鎖になります。連鎖はバーを押し、玉が床に落ちるとバーが押し戻されます。\r\n"
    "\r\n"
    "【キー】\r\n"
    "← →：玉を左右に動かす　↓：玉を下へ押す（１点）　Ｅ：すぐに終了\r\n"
    "Tab：ボタンを選ぶ　Space・Enter：押す　F1：このヘルプ\r\n"
    "Esc：ヘルプを閉じる　F11・Alt+Enter：全画面の切り替え\r\n"
    "\r\n"
    "【モード】\r\n"
    "コンピュータ対戦モード：コンピュータとバーを引き合います。バーが満タンに"
    "なれば勝ち、空になれば負けです。\r\n"
    "スコアトライアル：玉は１０個。バーが満タンになるとステージクリアで、"
    "満タンまでの量が１割増えます。玉がなくなると終わりです。\r\n"
    "観戦モード：上のモードをコンピュータだけが遊びます。見ているだけです。\r\n"
    "\r\n"
    "【オプション】\r\n"
    "ノルマ：対戦モードのバーの満タン（少なく２００・普通４００・多く６００）\r\n"
    "ＭＩＤＩ：背景の曲　ＷＡＶＥ：効果音　（チェックを入れると鳴ります）\r\n"
    "\r\n"
    "【ハイスコア】\r\n"
    "上位５つを日付と時刻つきで記録します。「ハイスコア抹消」で消せます。";

constexpr const char* kStoreNote =
    "【設定ファイル】オプションとハイスコアの保存先（モード選択画面で保存）";

const LayoutRow kRows[] = {
    {.name = "Command1",
     .kind = ControlKind::Button,
     .place = {2760, 5670, 1695, 375},
     .caption = "閉じる"},
    {.name = "Label1",
     .kind = ControlKind::Label,
     .place = {0, 0, 7200, 555},
     .caption = "＊＊＊＊ゾルバトン　ヘルプ＊＊＊＊",
     .font = {"ＭＳ Ｐゴシック", 18},
     .fore = RGB(255, 255, 255),
     .back = RGB(0, 0, 0),
     .alignment = Alignment::Center},
    {.name = "Label2",
     .kind = ControlKind::Label,
     .place = {240, 690, 6720, 4260},
     .caption = kBody,
     .font = {"ＭＳ ゴシック", 9},
     .transparent = true},
    {.name = "Label3",
     .kind = ControlKind::Label,
     .place = {240, 4980, 6720, 210},
     .caption = kStoreNote,
     .font = {"ＭＳ ゴシック", 9},
     .transparent = true},
    {.name = "Label4",
     .kind = ControlKind::Label,
     .place = {240, 5250, 6720, 330},
     .font = {"ＭＳ ゴシック", 9},
     .back = RGB(255, 255, 255),
     .border = true},
};

}  // namespace

std::string settings_file_path(const Host& host) {
    const SettingsStore* store = host.services().store;
    const std::string folder = store ? store->folder() : default_store_folder();
    return join_path(folder, ini_file_name_for(kStoreApplication));
}

HelpForm::HelpForm(Host& host)
    : Form(host, "HelpForm"),
      Command1(*this, ControlKind::Button, "Command1"),
      Label1(*this, ControlKind::Label, "Label1"),
      Label2(*this, ControlKind::Label, "Label2"),
      Label3(*this, ControlKind::Label, "Label3"),
      Label4(*this, ControlKind::Label, "Label4") {
    apply_layout(*this, kWindow);
    apply_layout(*this, kRows);
    Command1.Click = [this] { Command1_Click(); };
}

void HelpForm::Form_Load() {
    Label4.Caption = " " + settings_file_path(host());
    // Opens where the screen it covers stands, so that the window does not jump.
    if (const Form* below = host().active_form()) {
        Left = below->Left;
        Top = below->Top;
    }
}

void HelpForm::Form_KeyDown(int key_code, int) {
    if (key_code == kKeyEscape) Command1_Click();
}

void HelpForm::Command1_Click() {
    host().unload(*this);
}

}  // namespace zor
