// What the port offers beside the game's own options: the tune's and the effects' volume, the
// window's scale and fullscreen, and the language of the port's texts. Volumes and language are
// kept in a file of their own (port.ini) beside window.ini, never in the game's file; the scale
// and fullscreen are kept by the desktop in window.ini.
#pragma once

#include <optional>

#include "platform/formats/language.h"

namespace zor {

class SettingsStore;

struct PortSettings {
    static constexpr int kLoudest = 10;  // a volume runs in steps from 0 (off) to this
    int tune_volume = kLoudest;
    int effects_volume = kLoudest;
    int scale = 0;  // the window's, as WindowMemory keeps it; 0: the largest that fits
    bool fullscreen = false;
    std::optional<Language> language;  // none: the locale's

    bool operator==(const PortSettings&) const = default;
};

// Volumes and language as the last runs left them; a value out of range reads as the default.
void recall_port_settings(SettingsStore& store, PortSettings& settings);
// Puts them in the store, which writes them with its next flush.
void keep_port_settings(SettingsStore& store, const PortSettings& settings);

}  // namespace zor
