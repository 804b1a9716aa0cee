/*
 * Shows the port's settings and edits them in place. Each handler writes straight into
 * host().port_settings() and then calls changed(), which notifies the host;
 * port_settings_changed() is the way back in and redraws every text and value from the settings.
 * Rebinding takes two steps: a key or pad button on the form starts a wait, held in choosing_ and
 * choosing_pad_, and the next suitable press ends it. While a wait is on, key presses go to
 * take_key() and not to the form's usual keys.
 */
#include "screens/port_settings_screen.h"

#include <algorithm>
#include <string>

#include "platform/forms/host.h"
#include "platform/forms/keys.h"
#include "platform/forms/port_settings.h"
#include "screens/port_screen_window.h"

namespace zor {
namespace {

// The two tables below fill this by position, and nearly every member is a plain string, so a
// swapped or misplaced line still compiles. Add a new member at the same place in both tables.
struct SettingsTexts {
    const char* caption;
    const char* title;
    const char* tune;
    const char* effects;
    const char* scale;
    const char* largest_fit;
    const char* fullscreen;
    const char* language;
    const char* note;
    const char* close;
    const char* keys;
    // Indexed by the action's number, the same index that key_buttons_, pad_buttons_ and the
    // stored keys and pad arrays use.
    const char* actions[kArenaActions];
    const char* default_keys;
    const char* waiting;
    const char* menu_key;
    const char* taken_before;  // around the action that has the key
    const char* taken_after;
    const char* pad;
    const char* pad_buttons[kPadButtons];  // in PadButton's order
    const char* no_pad_button;
    const char* pad_waiting;
};

const SettingsTexts kJapanese{
    "設定",
    "＊＊＊＊ゾルバトン　設定＊＊＊＊",
    "曲の音量",
    "効果音の音量",
    "画面の倍率",
    "自動",
    "全画面で表示する（F11・Alt+Enter）",
    "言語（ヘルプと設定）",
    "オプションでＭＩＤＩ・ＷＡＶＥを切ると、音量にかかわらず鳴りません。\r\n"
    "← →：選んだ項目を増減　Tab：項目を選ぶ　Esc：閉じる",
    "閉じる",
    "対戦中のキーとパッド（ボタンを押してから、使うキーかボタンを押す）",
    {"左", "下", "右", "終了"},
    "キーを初期設定に戻す",
    "キーを押してください（Esc：取り消し）",
    "そのキーはメニューと画面のキーです",
    "そのキーは「",
    "」に使われています",
    "パッド",
    {"↑", "↓", "←", "→", "A", "B"},
    "なし",
    "パッドのボタンを押してください",
};

const SettingsTexts kEnglish{
    "Settings",
    "＊＊＊＊ゾルバトン　SETTINGS＊＊＊＊",
    "Tune volume",
    "Effects volume",
    "Window scale",
    "Auto",
    "Fullscreen (F11, Alt+Enter)",
    "Language (help, settings)",
    "ＭＩＤＩ or ＷＡＶＥ off in the options: silent whatever the volume.\r\n"
    "← →: change the chosen item   Tab: choose an item   Esc: close",
    "Close",
    "Keys and pad in a match (press one, then the key or pad button)",
    {"Left", "Down", "Right", "Quit"},
    "Default keys",
    "Press a key (Esc: cancel)",
    "That key is the menus' and the window's",
    "That key is taken by \"",
    "\"",
    "pad",
    {"↑", "↓", "←", "→", "A", "B"},
    "none",
    "Press a pad button (Esc: cancel)",
};

// Japanese serves for every language value other than English.
const SettingsTexts& texts(Language language) {
    return language == Language::English ? kEnglish : kJapanese;
}

// The rows that step() can change, each with a lower and a raise button.
enum Row { kTune, kEffects, kScale };

// A key as the keyboard shows it.
std::string key_label(int key) {
    if (key == kKeyLeft) return "←";
    if (key == kKeyUp) return "↑";
    if (key == kKeyRight) return "→";
    if (key == kKeyDown) return "↓";
    if (key == kKeyBack) return "BackSpace";
    // The number pad's digits: 97 gives "Num 1", 105 gives "Num 9".
    if (key >= 97 && key <= 105) return "Num " + std::to_string(key - 96);
    // Letters and digits have their character as key code, so 65 gives "A".
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    // A key without a label here shows its bare code: 112 gives "112".
    return std::to_string(key);
}

}  // namespace

const FormLayout& PortSettingsForm::window() {
    return kPortScreenWindow;
}

PortSettingsForm::PortSettingsForm(Host& host) : Form(host, kName) {
    apply_layout(*this, kPortScreenWindow);
    // Written this->host() because the constructor's parameter host hides the method of that name
    // here.
    Close.Click = [this] { this->host().unload(*this); };
    TuneLower.Click = [this] { step(kTune, -1); };
    TuneRaise.Click = [this] { step(kTune, 1); };
    EffectsLower.Click = [this] { step(kEffects, -1); };
    EffectsRaise.Click = [this] { step(kEffects, 1); };
    ScaleLower.Click = [this] { step(kScale, -1); };
    ScaleRaise.Click = [this] { step(kScale, 1); };
    // The host has flipped the box already: the setting follows it.
    Fullscreen.Click = [this] {
        this->host().port_settings().fullscreen = Fullscreen.Value != 0;
        changed();
    };
    Japanese.Click = [this] {
        this->host().port_settings().language = Language::Japanese;
        changed();
    };
    English.Click = [this] {
        this->host().port_settings().language = Language::English;
        changed();
    };
    // i is captured by value, so each button keeps its own action after the loop ends.
    for (int i = 0; i < kArenaActions; ++i) key_buttons_[i]->Click = [this, i] { choose_key(i); };
    for (int i = 0; i < kArenaActions; ++i) pad_buttons_[i]->Click = [this, i] { choose_pad(i); };
    DefaultKeys.Click = [this] {
        // The wait must end before changed(): show_texts() puts the waiting prompt back as long as
        // choosing_ is 0 or more. choosing_pad_ may stay as it is, since it counts only during a
        // wait.
        choosing_ = -1;
        this->host().port_settings().keys = kArenaKeys;
        this->host().port_settings().pad = kArenaPad;
        KeyStatus.Caption = "";
        changed();
    };
}

void PortSettingsForm::Form_Load() {
    show_texts();
    show_values();
    // Opens where the screen it covers stands, so that the window does not jump.
    if (const Form* below = host().active_form()) {
        Left = below->Left;
        Top = below->Top;
    }
}

void PortSettingsForm::Form_KeyDown(int key_code, int) {
    // Tested ahead of everything else, so that during a wait Escape cancels the wait and does not
    // close the form, and the arrows can be bound and do not step a row.
    if (choosing_ >= 0) {
        take_key(key_code);
        return;
    }
    if (key_code == kKeyEscape) {
        host().unload(*this);
        return;
    }
    if (key_code != kKeyLeft && key_code != kKeyRight) return;
    const int by = key_code == kKeyLeft ? -1 : 1;
    // Either button of a row stands for the whole row: Left lowers the tune volume even when the
    // focus is on TuneRaise.
    const Control* f = focused();
    if (f == &TuneLower || f == &TuneRaise) step(kTune, by);
    if (f == &EffectsLower || f == &EffectsRaise) step(kEffects, by);
    if (f == &ScaleLower || f == &ScaleRaise) step(kScale, by);
}

// Moves one row's value by the given amount and stops at its ends: volume 0 with -1 stays 0, scale
// 4 with 1 stays 4. The host is notified even when the value did not move.
void PortSettingsForm::step(int row, int by) {
    PortSettings& p = host().port_settings();
    const auto within = [by](int v, int most) { return std::clamp(v + by, 0, most); };
    if (row == kTune) p.tune_volume = within(p.tune_volume, PortSettings::kLoudest);
    if (row == kEffects) p.effects_volume = within(p.effects_volume, PortSettings::kLoudest);
    if (row == kScale) p.scale = within(p.scale, kLargestScale);
    changed();
}

// Waits for a key; a click on the button that already waits (Space refused) keeps waiting.
void PortSettingsForm::choose_key(int action) {
    if (choosing_ == action && !choosing_pad_) return;
    // A wait for another action, or for this action's pad button, is simply replaced; it need not
    // be cancelled first.
    choosing_ = action;
    choosing_pad_ = false;
    set_focus(key_buttons_[action]);
    KeyStatus.Caption = texts(host().language()).waiting;
}

// Waits for a pad button; the keyboard's keys then do as they always do, but Escape.
void PortSettingsForm::choose_pad(int action) {
    if (choosing_ == action && choosing_pad_) return;
    choosing_ = action;
    choosing_pad_ = true;
    set_focus(pad_buttons_[action]);
    KeyStatus.Caption = texts(host().language()).pad_waiting;
}

// Returns true when the wait has used up the press, which includes a refused button, and false
// when no pad button is awaited.
bool PortSettingsForm::Form_PadButton(int button) {
    if (choosing_ < 0 || !choosing_pad_) return false;
    const SettingsTexts& t = texts(host().language());
    PortSettings& p = host().port_settings();
    // A refusal leaves choosing_ alone, so the player can try another button at once. The loop
    // finds the action to name: choosing Left and pressing Down's button reports "Down" in the
    // English text.
    if (pad_taken(p.pad, static_cast<ArenaAction>(choosing_), button)) {
        for (int i = 0; i < kArenaActions; ++i)
            if (i != choosing_ && p.pad[static_cast<size_t>(i)] == button)
                KeyStatus.Caption = std::string(t.taken_before) + t.actions[i] + t.taken_after;
        return true;
    }
    p.pad[static_cast<size_t>(choosing_)] = button;
    // Ended before changed(), or the redraw would bring the prompt back.
    choosing_ = -1;
    KeyStatus.Caption = "";
    changed();
    return true;
}

void PortSettingsForm::take_key(int key_code) {
    const SettingsTexts& t = texts(host().language());
    // Comes before the pad test, so Escape cancels both kinds of wait; it also means Escape can
    // never be bound to an action here.
    if (key_code == kKeyEscape) {
        choosing_ = -1;
        KeyStatus.Caption = "";
        return;
    }
    // A pad wait goes on through any other key, and the stored keys stay untouched.
    if (choosing_pad_) return;
    PortSettings& p = host().port_settings();
    const auto action = static_cast<ArenaAction>(choosing_);
    // Both refusals return with the wait still on and the reason in KeyStatus; only None goes on
    // to store the key.
    switch (key_refusal(p.keys, action, key_code)) {
        case KeyRefusal::MenuKey:
            KeyStatus.Caption = t.menu_key;
            return;
        case KeyRefusal::Taken:
            for (int i = 0; i < kArenaActions; ++i)
                if (i != choosing_ && p.keys[static_cast<size_t>(i)] == key_code)
                    KeyStatus.Caption = std::string(t.taken_before) + t.actions[i] + t.taken_after;
            return;
        case KeyRefusal::None:
            break;
    }
    p.keys[static_cast<size_t>(choosing_)] = key_code;
    choosing_ = -1;
    KeyStatus.Caption = "";
    changed();
}

// Call this after the setting is written: it passes on only that something changed, not what.
void PortSettingsForm::changed() {
    host().port_settings_changed();
}

// Redraws everything, because a change of language alters the value captions as well as the fixed
// texts.
void PortSettingsForm::port_settings_changed() {
    show_texts();
    show_values();
}

void PortSettingsForm::show_texts() {
    const SettingsTexts& t = texts(host().language());
    Caption = t.caption;
    Title.Caption = t.title;
    TuneName.Caption = t.tune;
    EffectsName.Caption = t.effects;
    ScaleName.Caption = t.scale;
    Fullscreen.Caption = t.fullscreen;
    LanguageName.Caption = t.language;
    Note.Caption = t.note;
    Close.Caption = t.close;
    KeysName.Caption = t.keys;
    DefaultKeys.Caption = t.default_keys;
    // Puts a running wait's prompt into the current language, replacing a refusal shown there.
    // With no wait, KeyStatus is left alone.
    if (choosing_ >= 0) KeyStatus.Caption = choosing_pad_ ? t.pad_waiting : t.waiting;
}

void PortSettingsForm::show_values() {
    const PortSettings& p = host().port_settings();
    const auto level = [](int v) {
        return std::to_string(v) + " / " + std::to_string(PortSettings::kLoudest);
    };
    TuneValue.Caption = level(p.tune_volume);
    EffectsValue.Caption = level(p.effects_volume);
    // Scale 0 shows the text for the largest fit; 2 shows "×2".
    ScaleValue.Caption =
        p.scale == 0 ? texts(host().language()).largest_fit : "×" + std::to_string(p.scale);
    Fullscreen.Value = p.fullscreen ? 1 : 0;
    // Asks the host for the language, as show_texts() does, so that the marked choice agrees with
    // the texts on show.
    const bool english = host().language() == Language::English;
    Japanese.Value = english ? 0 : 1;
    English.Value = english ? 1 : 0;
    const SettingsTexts& t = texts(host().language());
    for (int i = 0; i < kArenaActions; ++i)
        key_buttons_[i]->Caption = std::string(t.actions[i]) + (english ? ": " : "：") +
                                   key_label(p.keys[static_cast<size_t>(i)]);
    for (int i = 0; i < kArenaActions; ++i) {
        // b is an index into pad_buttons unless it is kNoPadButton, which has to be caught before
        // the lookup. In English, 4 on the first action reads "Left: pad A".
        const int b = p.pad[static_cast<size_t>(i)];
        pad_buttons_[i]->Caption = std::string(t.actions[i]) + (english ? ": " : "：") +
                                   (b == kNoPadButton ? std::string(t.no_pad_button)
                                                      : std::string(t.pad) + (english ? " " : "") +
                                                            t.pad_buttons[static_cast<size_t>(b)]);
    }
}

}  // namespace zor
