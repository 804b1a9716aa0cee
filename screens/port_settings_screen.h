// The port's own settings, opened by F2 over any screen (or from the help) and closed back to
// it: the volumes, the window's scale and fullscreen, and the language of the port's texts.
// Every change applies at once and is kept.
#pragma once

#include "module1/screen_names.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/layout.h"
#include "platform/forms/port_settings.h"

namespace zor {

class PortSettingsForm final : public Form {
public:
    static constexpr const char* kName = kPortSettingsScreen;
    static const FormLayout& window();
    Control* cancel_control() override { return &Close; }

    explicit PortSettingsForm(Host& host);

    void Form_Load() override;
    void Form_KeyDown(int key_code, int shift) override;
    void port_settings_changed() override;

    // The scales offered beside 0, the largest that fits.
    static constexpr int kLargestScale = 4;

private:
    static constexpr Place row_name(float row) { return {360, 690 + row * 450.0f, 2520, 255}; }
    static constexpr Place row_lower(float row) { return {3000, 630 + row * 450.0f, 600, 375}; }
    static constexpr Place row_value(float row) { return {3660, 690 + row * 450.0f, 1200, 255}; }
    static constexpr Place row_raise(float row) { return {4920, 630 + row * 450.0f, 600, 375}; }
    static constexpr Place key_button(float i) { return {360 + i * 1620.0f, 3060, 1500, 375}; }
    static constexpr Place pad_button(float i) { return {360 + i * 1620.0f, 3480, 1500, 375}; }
    static inline const Font kText{"ＭＳ ゴシック", 9};

    void step(int row, int by);
    void choose_key(int action);
    void take_key(int key_code);
    void choose_pad(int action);
    bool Form_PadButton(int button) override;
    void show_values();
    void show_texts();
    void changed();

public:
    // First, so that Enter and Space close at once.
    ZOR_CONTROL(Close, {.kind = ControlKind::Button, .place = {2760, 4755, 1695, 375}});
    ZOR_CONTROL(Title, {.kind = ControlKind::Label,
                        .place = {0, 0, 7200, 555},
                        .font = {"ＭＳ Ｐゴシック", 18},
                        .fore = RGB(255, 255, 255),
                        .back = RGB(0, 0, 0),
                        .alignment = Alignment::Center});
    ZOR_CONTROL(TuneName, {.place = row_name(0), .font = kText, .transparent = true});
    ZOR_CONTROL(TuneLower, {.kind = ControlKind::Button, .place = row_lower(0), .caption = "－"});
    ZOR_CONTROL(TuneValue, {.place = row_value(0),
                            .font = kText,
                            .transparent = true,
                            .alignment = Alignment::Center});
    ZOR_CONTROL(TuneRaise, {.kind = ControlKind::Button, .place = row_raise(0), .caption = "＋"});
    ZOR_CONTROL(EffectsName, {.place = row_name(1), .font = kText, .transparent = true});
    ZOR_CONTROL(EffectsLower,
                {.kind = ControlKind::Button, .place = row_lower(1), .caption = "－"});
    ZOR_CONTROL(EffectsValue, {.place = row_value(1),
                               .font = kText,
                               .transparent = true,
                               .alignment = Alignment::Center});
    ZOR_CONTROL(EffectsRaise,
                {.kind = ControlKind::Button, .place = row_raise(1), .caption = "＋"});
    ZOR_CONTROL(ScaleName, {.place = row_name(2), .font = kText, .transparent = true});
    ZOR_CONTROL(ScaleLower, {.kind = ControlKind::Button, .place = row_lower(2), .caption = "－"});
    ZOR_CONTROL(ScaleValue, {.place = row_value(2),
                             .font = kText,
                             .transparent = true,
                             .alignment = Alignment::Center});
    ZOR_CONTROL(ScaleRaise, {.kind = ControlKind::Button, .place = row_raise(2), .caption = "＋"});
    ZOR_CONTROL(Fullscreen, {.kind = ControlKind::CheckBox, .place = {360, 2010, 4560, 255}});
    ZOR_CONTROL(LanguageName, {.place = row_name(4), .font = kText, .transparent = true});
    ZOR_CONTROL(Japanese, {.kind = ControlKind::OptionButton,
                           .place = {3000, 2490, 1500, 255},
                           .caption = "日本語"});
    ZOR_CONTROL(English, {.kind = ControlKind::OptionButton,
                          .place = {4620, 2490, 1800, 255},
                          .caption = "English"});
    // The keys for the arena's actions: each button waits for the key to give its action.
    ZOR_CONTROL(KeysName, {.place = {360, 2850, 6480, 210}, .font = kText, .transparent = true});
    ZOR_CONTROL(KeyLeft, {.kind = ControlKind::Button, .place = key_button(0)});
    ZOR_CONTROL(KeyDown, {.kind = ControlKind::Button, .place = key_button(1)});
    ZOR_CONTROL(KeyRight, {.kind = ControlKind::Button, .place = key_button(2)});
    ZOR_CONTROL(KeyQuit, {.kind = ControlKind::Button, .place = key_button(3)});
    ZOR_CONTROL(PadLeft, {.kind = ControlKind::Button, .place = pad_button(0)});
    ZOR_CONTROL(PadDown, {.kind = ControlKind::Button, .place = pad_button(1)});
    ZOR_CONTROL(PadRight, {.kind = ControlKind::Button, .place = pad_button(2)});
    ZOR_CONTROL(PadQuit, {.kind = ControlKind::Button, .place = pad_button(3)});
    ZOR_CONTROL(DefaultKeys, {.kind = ControlKind::Button, .place = {360, 3900, 2400, 375}});
    // What a key button waits for, or why a key was refused.
    ZOR_CONTROL(KeyStatus, {.place = {2880, 3960, 3960, 255}, .font = kText, .transparent = true});
    // Which sounds the game's own options leave on.
    ZOR_CONTROL(Note, {.place = {360, 4320, 6480, 390}, .font = kText, .transparent = true});

private:
    Control* key_buttons_[kArenaActions] = {&KeyLeft, &KeyDown, &KeyRight, &KeyQuit};
    Control* pad_buttons_[kArenaActions] = {&PadLeft, &PadDown, &PadRight, &PadQuit};
    int choosing_ = -1;  // the action whose key (or pad button) is awaited
    bool choosing_pad_ = false;
};

}  // namespace zor
