/*
 * The menu between screens: loading it saves the settings, reports storage problems and clears the
 * watch flag, and its buttons open the next screen or end the program. Timer1 meanwhile pulses the
 * banner and holds the window in place.
 */
#include "screens/mode_select_screen.h"

#include <cmath>

#include "media/sprite_bank.h"
#include "module1/screen_names.h"
#include "platform/forms/host.h"
#include "platform/forms/layout.h"
#include "platform/os/settings_store.h"
#include "records/settings.h"
#include "screens/store_problems.h"

namespace zor {
namespace {

constexpr float kHeldLeft = 1000, kHeldTop = 1000;

constexpr FormLayout kWindow{
    .caption = "モード選択", .client = {750, 1215, 6270, 5235}, .close_box = false};

// The screens the four Com buttons open, by index.
const char* const kComScreens[] = {kVersusScreen, kScoreTrialScreen, kOptionsScreen,
                                   kHighScoreScreen};

}  // namespace

const FormLayout& Form2::window() {
    return kWindow;
}

// Rounds to four decimals: 8.33337 becomes 83333.7, then 83334, then 8.3334.
double font_size_as_kept(double points) {
    return std::nearbyint(points * 10000) / 10000;
}

Form2::Form2(Host& host, Module1& shared, SpriteBank& bank)
    : Form(host, kName), Timer1(*this, "Timer1", 1, true), shared_(shared), bank_(bank) {
    apply_layout(*this, kWindow);
    Com.on_click([this](int Index) { Com_Click(Index); });
    Command4.Click = [this] { Command4_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Timer1.on_timer = [this] { Timer1_Timer(); };
}

void Form2::Form_Load() {
    if (SettingsStore* store = host().services().store) {
        // Comes before the problems are told, so that a failure in this very save is among them.
        SaveSettings(shared_, *store);
        // What went wrong at start or in this save, told on the first screen after the title.
        tell_store_problems(host(), *store);
    }
    shared_.WatchMode = 0;
    bank_.unload();
}

// Index must be 0 to 3, in the order of kComScreens.
void Form2::Com_Click(int Index) {
    // The next screen loads while this one is still loaded.
    host().show(kComScreens[Index]);
    host().unload(*this);
}

// The flag is set before the versus screen is shown, and stays 1 until this form loads again and
// clears it.
void Form2::Command4_Click() {
    shared_.WatchMode = 1;
    host().unload(*this);
    host().show(kVersusScreen);
}

void Form2::Command5_Click() {
    shared_.WatchMode = 1;
    host().unload(*this);
    host().show(kScoreTrialScreen);
}

void Form2::Command2_Click() {
    host().end_program();
}

// The banner's Top doubles as the direction flag: 105 grows, 104 shrinks. From 11.25 the size
// reaches 30.25 after 19 ticks and Top drops to 104; 28 ticks later it is 2.25 and Top returns to
// 105. Moving the banner elsewhere would break the pulse.
void Form2::Timer1_Timer() {
    Left = kHeldLeft;
    Top = kHeldTop;
    Font& font = Command1.font;
    if (Command1.Top == kBannerGrowingTop) {
        font.size = font_size_as_kept(font.size + 1);
        if (font.size > 30) Command1.Top = Command1.Top - 1;
    } else {
        font.size = font_size_as_kept(font.size - 1);
        if (font.size < 3) Command1.Top = Command1.Top + 1;
    }
}

}  // namespace zor
