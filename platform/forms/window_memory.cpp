/*
 * Stores the window's scale and fullscreen state as text under two keys, and reads them back with
 * defaults for what is absent or unusable.
 */
#include "platform/forms/window_memory.h"

#include <string>

#include "platform/os/settings_store.h"

namespace zor {
namespace {
constexpr const char* kApplication = "window";
constexpr const char* kSection = "window";
}  // namespace

WindowMemory recall_window(SettingsStore& store) {
    WindowMemory m;
    const std::string scale = store.get(kApplication, kSection, "scale", "");
    // Accepts one digit from 1 to 8; "0", "9", "12" and an empty value leave the scale at 0.
    if (scale.size() == 1 && scale[0] >= '1' && scale[0] <= '0' + kLargestRememberedScale)
        m.scale = scale[0] - '0';
    m.fullscreen = store.get(kApplication, kSection, "fullscreen", "0") == "1";
    return m;
}

bool remember_window(SettingsStore& store, const WindowMemory& memory) {
    store.put(kApplication, kSection, "scale", std::to_string(memory.scale));
    store.put(kApplication, kSection, "fullscreen", memory.fullscreen ? "1" : "0");
    // Both values are put before the single flush, whose result is the caller's answer.
    return store.flush();
}

}  // namespace zor
