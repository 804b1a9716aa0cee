// The screens' names, the layout's own form names: a screen opens another by these, and the
// driver's scripts and dumps show them.
#pragma once

namespace zor {

inline constexpr const char* kTitleScreen = "Form1";
inline constexpr const char* kModeSelectScreen = "Form2";  // the hub
inline constexpr const char* kOptionsScreen = "Form3";
inline constexpr const char* kVersusScreen = "Form4";
inline constexpr const char* kScoreTrialScreen = "Form6";
inline constexpr const char* kHighScoreScreen = "Form7";
inline constexpr const char* kHelpScreen = "HelpForm";  // the port's own, over any other
inline constexpr const char* kPortSettingsScreen = "PortSettingsForm";  // the port's own too

}  // namespace zor
