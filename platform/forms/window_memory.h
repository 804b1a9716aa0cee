// The window's scale and fullscreen state kept between runs, in a file of their own beside the
// game's settings (window.ini), so that the game's own file holds only the game's keys.
#pragma once

namespace zor {

class SettingsStore;

struct WindowMemory {
    int scale = 0;  // the scale the player chose; 0: none kept
    bool fullscreen = false;
};

constexpr int kLargestRememberedScale = 8;

// What the last runs left; a value out of range reads as nothing kept.
WindowMemory recall_window(SettingsStore& store);
// Saves it at once, with the store's safe save; false if the file could not be written.
bool remember_window(SettingsStore& store, const WindowMemory& memory);

}  // namespace zor
