#include "screens/help_screen.h"

#include "media/art.h"
#include "platform/formats/ini_text.h"
#include "platform/forms/host.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"
#include "platform/os/paths.h"
#include "platform/os/settings_store.h"
#include "records/settings.h"

namespace zor {
namespace {

PictureRef program_icon() {
    return title_art().title_icon;
}

constexpr FormLayout kWindow{.caption = "ヘルプ",
                             .client = {750, 855, 7200, 6150},
                             .close_box = false,
                             .icon = program_icon};

}  // namespace

const char* const HelpForm::kBody =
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

const char* const HelpForm::kStoreNote =
    "【設定ファイル】オプションとハイスコアの保存先（モード選択画面で保存）";

std::string settings_file_path(const Host& host) {
    const SettingsStore* store = host.services().store;
    const std::string folder = store ? store->folder() : default_store_folder();
    return join_path(folder, ini_file_name_for(kStoreApplication));
}

HelpForm::HelpForm(Host& host) : Form(host, "HelpForm") {
    apply_layout(*this, kWindow);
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
