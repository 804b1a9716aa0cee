/*
 * Shows a two-page help in the language the host reports. Loading fills it in two steps,
 * show_texts for what is the same on both pages and show_page for what depends on the page; a
 * settings change runs both again. The page keys and the Command2 button all go through show_page,
 * which keeps page_ in step with what is on screen. settings_file_path supplies the storage line
 * when the host has no wording of its own for it.
 */
#include "screens/help_screen.h"

#include <algorithm>
#include <string>

#include "platform/formats/ini_text.h"
#include "platform/forms/host.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"
#include "platform/os/paths.h"
#include "platform/os/settings_store.h"
#include "records/settings.h"
#include "screens/port_screen_window.h"

namespace zor {

const FormLayout& HelpForm::window() {
    return kPortScreenWindow;
}

namespace {

// What the help says, in each language of the port. Two pages, so that the help fits within
// the largest game screen and shows at the run's scale. The game's own names (its screens,
// buttons and options) stay as the game shows them.
struct HelpTexts {
    const char* caption;
    const char* title;
    // Each language must fill all kPageCount entries: one left out would be a null pointer, and
    // show_page passes the entry on unchecked.
    const char* pages[HelpForm::kPageCount];
    const char* store_note;
    const char* close;
    const char* next;
    const char* previous;
    const char* settings;
};

// The values follow the member order of HelpTexts. Neighbouring literals join into one string, so
// the comma after a page's last literal is what starts the next page.
const HelpTexts kJapanese{
    "ヘルプ",
    "＊＊＊＊ゾルバトン　ヘルプ＊＊＊＊",
    {
        "【遊び方】\r\n"
        "上から落ちてくる自分の玉を ← → で動かし、床を歩く人の上に落として"
        "踏みつぶします。踏むと得点が入り、「ＨＩＴ！」が飛んでいる間に続けて踏むと"
        "連鎖になります。連鎖はバーを押し、玉が床に落ちるとバーが押し戻されます。\r\n"
        "\r\n"
        "【キー】\r\n"
        "← →：玉を左右に動かす　↓：玉を下へ押す（１点）　Ｅ：すぐに終了\r\n"
        "Tab：ボタンを選ぶ　Space・Enter：押す　F1：このヘルプ\r\n"
        "Esc：ヘルプを閉じる　F11・Alt+Enter：全画面の切り替え\r\n"
        "PageUp・PageDown：ヘルプのページをめくる　F2：設定\r\n"
        "\r\n"
        "【モード】\r\n"
        "コンピュータ対戦モード：コンピュータとバーを引き合います。バーが満タンに"
        "なれば勝ち、空になれば負けです。\r\n"
        "スコアトライアル：玉は１０個。バーが満タンになるとステージクリアで、"
        "満タンまでの量が１割増えます。玉がなくなると終わりです。\r\n"
        "観戦モード：上のモードをコンピュータだけが遊びます。見ているだけです。",

        "【オプション】\r\n"
        "ノルマ：対戦モードのバーの満タン（少なく２００・普通４００・多く６００）\r\n"
        "ＭＩＤＩ：背景の曲　ＷＡＶＥ：効果音　（チェックを入れると鳴ります）\r\n"
        "\r\n"
        "【ハイスコア】\r\n"
        "上位５つを日付と時刻つきで記録します。「ハイスコア抹消」で消せます。",
    },
    "【設定ファイル】オプションとハイスコアの保存先（モード選択画面で保存）",
    "閉じる",
    "次のページ",
    "前のページ",
    "設定（F2）",
};

const HelpTexts kEnglish{
    "Help",
    "＊＊＊＊ゾルバトン　HELP＊＊＊＊",
    {
        "【How to play】\r\n"
        "Move your falling ball with ← → and drop it on the people walking on the floor to "
        "stomp them. Each stomp scores; another stomp while \"ＨＩＴ！\" is in flight makes a "
        "chain. Chains push the bar; a ball that reaches the floor pushes it back.\r\n"
        "\r\n"
        "【Keys】\r\n"
        "← →: move your ball   ↓: push it down (1 point)   E: quit at once\r\n"
        "Tab: choose a button   Space, Enter: press it   F1: this help\r\n"
        "Esc: close the help   F11, Alt+Enter: fullscreen on and off\r\n"
        "Page Up, Page Down: turn the help's pages   F2: settings\r\n"
        "\r\n"
        "【Modes】\r\n"
        "コンピュータ対戦モード (versus): a tug-of-war over the bar against the computer. A "
        "full bar wins, an empty one loses.\r\n"
        "スコアトライアル (score trial): ten balls. A full bar is a stage clear, and the next "
        "bar holds a tenth more. The game ends when the balls run out.\r\n"
        "観戦モード (watch): the mode above, played by the computer alone.",

        "【Options】\r\n"
        "ノルマ: the versus bar's full mark (少なく 200, 普通 400, 多く 600)\r\n"
        "ＭＩＤＩ: the tune   ＷＡＶＥ: the sound effects   (ticked: on)\r\n"
        "\r\n"
        "【High scores】\r\n"
        "The five best, with their date and time. ハイスコア抹消 erases them.",
    },
    "【Settings file】the options and the high scores, saved at mode select",
    "Close",
    "Next page",
    "Previous page",
    "Settings (F2)",
};

// Any language other than English gets the Japanese texts.
const HelpTexts& texts(Language language) {
    return language == Language::English ? kEnglish : kJapanese;
}

}  // namespace

// Without a store the path is built on the default folder, so the help can still name a place.
std::string settings_file_path(const Host& host) {
    const SettingsStore* store = host.services().store;
    const std::string folder = store ? store->folder() : default_store_folder();
    return join_path(folder, ini_file_name_for(kStoreApplication));
}

HelpForm::HelpForm(Host& host) : Form(host, kName) {
    apply_layout(*this, kPortScreenWindow);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    // The constructor's parameter hides the member function host(), hence the explicit this->.
    Command3.Click = [this] { this->host().open_settings(); };
}

void HelpForm::Form_Load() {
    show_texts();
    show_page(0);
    // Opens where the screen it covers stands, so that the window does not jump.
    if (const Form* below = host().active_form()) {
        Left = below->Left;
        Top = below->Top;
    }
}

// The page keys stop at the ends, unlike the button, which wraps: Page Down on page 1 gives min(2,
// 1) = 1, and Page Up on page 0 gives max(-1, 0) = 0.
void HelpForm::Form_KeyDown(int key_code, int) {
    if (key_code == kKeyEscape) Command1_Click();
    if (key_code == kKeyPageDown) show_page(std::min(page_ + 1, kPageCount - 1));
    if (key_code == kKeyPageUp) show_page(std::max(page_ - 1, 0));
}

void HelpForm::show_texts() {
    const HelpTexts& t = texts(host().language());
    Caption = t.caption;
    Label1.Caption = t.title;
    Label3.Caption = t.store_note;
    // A host may describe the storage in its own words, as the web page does; an empty function
    // means the file path is shown instead.
    const auto& place = host().services().store_place;
    Label4.Caption = " " + (place ? place(host().language()) : settings_file_path(host()));
    Command1.Caption = t.close;
    Command3.Caption = t.settings;
}

// Passes the current page_ back in, so that a change of language leaves the reader on the same
// page.
void HelpForm::port_settings_changed() {
    show_texts();
    show_page(page_);
}

// With two pages the remainder makes this a toggle: 0 goes to 1, and (1 + 1) % 2 goes back to 0.
void HelpForm::Command2_Click() {
    show_page((page_ + 1) % kPageCount);
}

// `page` counts from 0 and must be below kPageCount, as it indexes the texts directly; the callers
// clamp or wrap it first.
void HelpForm::show_page(int page) {
    page_ = page;
    const bool last = page == kPageCount - 1;
    const HelpTexts& t = texts(host().language());
    Label2.Caption = t.pages[page];
    // The settings file closes the last page.
    Label3.Visible = last;
    // Label3 and Label4 lie inside Label2's area, from 2010 down, so the last page's text has to
    // end above them in both languages.
    Label4.Visible = last;
    Label5.Caption = std::to_string(page + 1) + " / " + std::to_string(kPageCount);
    // "Previous" is true on the last page because Command2_Click wraps, and with two pages that
    // leads to the one before.
    Command2.Caption = last ? t.previous : t.next;
}

void HelpForm::Command1_Click() {
    host().unload(*this);
}

}  // namespace zor
