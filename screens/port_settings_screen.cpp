#include "screens/port_settings_screen.h"

#include <algorithm>
#include <string>

#include "media/art.h"
#include "platform/forms/host.h"
#include "platform/forms/keys.h"
#include "platform/forms/port_settings.h"

namespace zor {
namespace {

PictureRef program_icon() {
    return art().title_icon;
}

// The help's window: the two screens of the port's own stand alike.
constexpr FormLayout kWindow{
    .caption = "", .client = {750, 855, 7200, 5235}, .close_box = false, .icon = program_icon};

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
    "With ＭＩＤＩ or ＷＡＶＥ off in the options, that sound stays silent at any volume.\r\n"
    "← →: change the chosen item   Tab: choose an item   Esc: close",
    "Close",
};

const SettingsTexts& texts(Language language) {
    return language == Language::English ? kEnglish : kJapanese;
}

enum Row { kTune, kEffects, kScale };

}  // namespace

const FormLayout& PortSettingsForm::window() {
    return kWindow;
}

PortSettingsForm::PortSettingsForm(Host& host) : Form(host, kName) {
    apply_layout(*this, kWindow);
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
    if (key_code == kKeyEscape) {
        host().unload(*this);
        return;
    }
    if (key_code != kKeyLeft && key_code != kKeyRight) return;
    const int by = key_code == kKeyLeft ? -1 : 1;
    const Control* f = focused();
    if (f == &TuneLower || f == &TuneRaise) step(kTune, by);
    if (f == &EffectsLower || f == &EffectsRaise) step(kEffects, by);
    if (f == &ScaleLower || f == &ScaleRaise) step(kScale, by);
}

void PortSettingsForm::step(int row, int by) {
    PortSettings& p = host().port_settings();
    const auto within = [by](int v, int most) { return std::clamp(v + by, 0, most); };
    if (row == kTune) p.tune_volume = within(p.tune_volume, PortSettings::kLoudest);
    if (row == kEffects) p.effects_volume = within(p.effects_volume, PortSettings::kLoudest);
    if (row == kScale) p.scale = within(p.scale, kLargestScale);
    changed();
}

void PortSettingsForm::changed() {
    host().port_settings_changed();
}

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
}

void PortSettingsForm::show_values() {
    const PortSettings& p = host().port_settings();
    const auto level = [](int v) {
        return std::to_string(v) + " / " + std::to_string(PortSettings::kLoudest);
    };
    TuneValue.Caption = level(p.tune_volume);
    EffectsValue.Caption = level(p.effects_volume);
    ScaleValue.Caption =
        p.scale == 0 ? texts(host().language()).largest_fit : "×" + std::to_string(p.scale);
    Fullscreen.Value = p.fullscreen ? 1 : 0;
    const bool english = host().language() == Language::English;
    Japanese.Value = english ? 0 : 1;
    English.Value = english ? 1 : 0;
}

}  // namespace zor
