// What the port offers beside the game's own options: the tune's and the effects' volume, the
// window's scale and fullscreen, and the language of the port's texts. Volumes and language are
// kept in a file of their own (port.ini) beside window.ini, never in the game's file; the scale
// and fullscreen are kept by the desktop in window.ini.
#pragma once

#include <array>
#include <optional>

#include "platform/formats/language.h"
#include "platform/forms/keys.h"
#include "platform/forms/pad.h"

namespace zor {

class SettingsStore;

// The arena's actions whose keys the player may choose, and the keys the game reads for them.
enum class ArenaAction { Left, Down, Right, Quit };
constexpr int kArenaActions = 4;
using ArenaKeys = std::array<int, kArenaActions>;
constexpr ArenaKeys kArenaKeys{kKeyLeft, kKeyDown, kKeyRight, kKeyE};
// The pad's button for each action, as a PadButton; -1: none.
constexpr int kNoPadButton = -1;
constexpr ArenaKeys kArenaPad{static_cast<int>(PadButton::Left), static_cast<int>(PadButton::Down),
                              static_cast<int>(PadButton::Right), kNoPadButton};

struct PortSettings {
    static constexpr int kLoudest = 10;  // a volume runs in steps from 0 (off) to this
    int tune_volume = kLoudest;
    int effects_volume = kLoudest;
    int scale = 0;  // the window's, as WindowMemory keeps it; 0: the largest that fits
    bool fullscreen = false;
    std::optional<Language> language;  // none: the locale's
    ArenaKeys keys = kArenaKeys;       // the player's key for each action
    ArenaKeys pad = kArenaPad;         // and pad button

    bool operator==(const PortSettings&) const = default;
};

// The key the arena gets for `key` pressed: the game's own key for the action the player gave
// it, none (0) for a key of the game's that now belongs to no action, else the key itself.
int arena_key(const ArenaKeys& keys, int key);

// The key the arena gets for pad button `button`: the game's own key for the action the player
// gave it, 0 for a button of the defaults now given to no action; -1 for a button the player's
// choice leaves as it was (the step's own meaning of it stands).
int arena_pad_key(const ArenaKeys& pad, int button);
// Whether another action has the button.
bool pad_taken(const ArenaKeys& pad, ArenaAction action, int button);

// Why `key` cannot be given to `action`.
enum class KeyRefusal { None, MenuKey, Taken };
KeyRefusal key_refusal(const ArenaKeys& keys, ArenaAction action, int key);

// Volumes, language and keys as the last runs left them; a value out of range reads as the default.
void recall_port_settings(SettingsStore& store, PortSettings& settings);
// Puts them in the store, which writes them with its next flush.
void keep_port_settings(SettingsStore& store, const PortSettings& settings);

}  // namespace zor
