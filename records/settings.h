// The options and the high-score table in the per-user store: application "ZOR", section "1",
// the keys "opti", "HI" and "HIc" followed by the row or option digit 0 to 4.
#pragma once

#include "module1/module1.h"

namespace zor {

class SettingsStore;

inline constexpr const char* kStoreApplication = "ZOR";
inline constexpr const char* kStoreSection = "1";

// Reads the fifteen keys; a missing key reads as the text "0". A store with nothing in it yet
// (the first start) changes nothing. Numbers that cannot serve are mended as they are read.
void LoadSettings(Module1& shared, SettingsStore& store);

// Writes all fifteen keys at once, every time. High-score rows that another copy of the game
// added to the file since this one last read or wrote it are first entered into the table.
void SaveSettings(Module1& shared, SettingsStore& store);

}  // namespace zor
