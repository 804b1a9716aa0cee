/*
 * Keeps the volumes, language, keys and pad buttons as text in a SettingsStore and translates the
 * player's presses into the game's own keys. Recalled text is untrusted: an unreadable entry falls
 * back to its default, and the finished set of keys must then pass key_refusal, the same rule that
 * judges a single new choice. arena_key and arena_pad_key search the player's choices before the
 * defaults, so that a default key given to another action still works there.
 */
#include "platform/forms/port_settings.h"

#include <string>

#include "platform/os/settings_store.h"

namespace zor {
namespace {
constexpr const char* kApplication = "port";
constexpr const char* kSection = "port";

// "7" gives 7; "", "11", "-1" and "100" give the loudest. Two characters at most keep v below 100.
int volume_of(const std::string& text) {
    if (text.empty() || text.size() > 2) return PortSettings::kLoudest;
    int v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return PortSettings::kLoudest;
        v = v * 10 + (c - '0');
    }
    return v <= PortSettings::kLoudest ? v : PortSettings::kLoudest;
}
// Both tables are indexed by ArenaAction, so their order must follow that enum.
constexpr const char* kKeyNames[kArenaActions] = {"key_left", "key_down", "key_right", "key_quit"};
constexpr const char* kPadNames[kArenaActions] = {"pad_left", "pad_down", "pad_right", "pad_quit"};

// Keys the port and the menus answer to everywhere, and the modifiers.
bool menu_key(int key) {
    return key == kKeyTab || key == kKeyReturn || key == kKeyEscape || key == kKeySpace ||
           key == kKeyPageUp || key == kKeyPageDown || (key >= kKeyF1 && key <= kKeyF1 + 11) ||
           key == 16 || key == 17 || key == 18;
}

// A key the desktop and the page can send: a letter, a digit, an arrow, the keypad's digits.
bool choosable(int key) {
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') ||
           (key >= kKeyLeft && key <= kKeyDown) || (key >= 97 && key <= 105) || key == kKeyBack;
}
}  // namespace

// With Left moved to the A key, A returns kKeyLeft, and the left arrow returns 0 unless another
// action has taken it. A key that is neither chosen nor a default passes unchanged.
int arena_key(const ArenaKeys& keys, int key) {
    for (int i = 0; i < kArenaActions; ++i)
        if (keys[static_cast<size_t>(i)] == key) return kArenaKeys[static_cast<size_t>(i)];
    for (const int own : kArenaKeys)
        if (own == key) return 0;
    return key;
}

int arena_pad_key(const ArenaKeys& pad, int button) {
    for (int i = 0; i < kArenaActions; ++i)
        if (pad[static_cast<size_t>(i)] == button) return kArenaKeys[static_cast<size_t>(i)];
    // Reached only when no action has the button: a default button is silenced with 0, while one
    // outside the defaults gives -1.
    for (const int own : kArenaPad)
        if (own == button) return 0;
    return -1;
}

bool pad_taken(const ArenaKeys& pad, ArenaAction action, int button) {
    // The action itself is skipped, so choosing the button it already has is no clash.
    for (int i = 0; i < kArenaActions; ++i)
        if (i != static_cast<int>(action) && pad[static_cast<size_t>(i)] == button) return true;
    return false;
}

KeyRefusal key_refusal(const ArenaKeys& keys, ArenaAction action, int key) {
    // A key that cannot be chosen at all is also reported as MenuKey, and before any clash is
    // looked for.
    if (menu_key(key) || !choosable(key)) return KeyRefusal::MenuKey;
    for (int i = 0; i < kArenaActions; ++i)
        if (i != static_cast<int>(action) && keys[static_cast<size_t>(i)] == key)
            return KeyRefusal::Taken;
    return KeyRefusal::None;
}

void recall_port_settings(SettingsStore& store, PortSettings& settings) {
    settings.tune_volume = volume_of(store.get(kApplication, kSection, "tune_volume", ""));
    settings.effects_volume = volume_of(store.get(kApplication, kSection, "effects_volume", ""));
    const std::string language = store.get(kApplication, kSection, "language", "");
    // Cleared first, so that an empty or unknown text leaves no language rather than the caller's
    // earlier one.
    settings.language.reset();
    if (language == "ja") settings.language = Language::Japanese;
    if (language == "en") settings.language = Language::English;
    // A set of keys that breaks the rules (two actions on one key) reads as the defaults.
    ArenaKeys keys = kArenaKeys;
    for (int i = 0; i < kArenaActions; ++i) {
        const std::string text = store.get(kApplication, kSection, kKeyNames[i], "");
        // Only one to three digits reach std::stoi, so it cannot throw here. A skipped entry keeps
        // its action's default, which can still clash with another action's stored key.
        if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != text.npos)
            continue;
        keys[static_cast<size_t>(i)] = std::stoi(text);
    }
    // Checked only once every key is read, because each is compared with all the others.
    bool valid = true;
    for (int i = 0; i < kArenaActions; ++i)
        valid = valid && key_refusal(keys, static_cast<ArenaAction>(i),
                                     keys[static_cast<size_t>(i)]) == KeyRefusal::None;
    settings.keys = valid ? keys : kArenaKeys;
    ArenaKeys pad = kArenaPad;
    for (int i = 0; i < kArenaActions; ++i) {
        const std::string text = store.get(kApplication, kSection, kPadNames[i], "");
        // "-1" takes the button away from the action and "0" to "5" name a PadButton; other text
        // keeps the default.
        if (text == "-1") pad[static_cast<size_t>(i)] = kNoPadButton;
        if (text.size() == 1 && text[0] >= '0' && text[0] < '0' + kPadButtons)
            pad[static_cast<size_t>(i)] = text[0] - '0';
    }
    // Several actions may go without a button, so kNoPadButton is exempt from the clash test.
    // valid still carries the keys' result, so refused keys bring back the default pad as well.
    for (int i = 0; i < kArenaActions; ++i)
        valid =
            valid && (pad[static_cast<size_t>(i)] == kNoPadButton ||
                      !pad_taken(pad, static_cast<ArenaAction>(i), pad[static_cast<size_t>(i)]));
    settings.pad = valid ? pad : kArenaPad;
}

void keep_port_settings(SettingsStore& store, const PortSettings& settings) {
    store.put(kApplication, kSection, "tune_volume", std::to_string(settings.tune_volume));
    store.put(kApplication, kSection, "effects_volume", std::to_string(settings.effects_volume));
    // An empty text stands for no choice, which recall_port_settings reads back as none.
    const char* language = !settings.language                        ? ""
                           : *settings.language == Language::English ? "en"
                                                                     : "ja";
    store.put(kApplication, kSection, "language", language);
    for (int i = 0; i < kArenaActions; ++i)
        store.put(kApplication, kSection, kKeyNames[i],
                  std::to_string(settings.keys[static_cast<size_t>(i)]));
    for (int i = 0; i < kArenaActions; ++i)
        store.put(kApplication, kSection, kPadNames[i],
                  std::to_string(settings.pad[static_cast<size_t>(i)]));
}

}  // namespace zor
