#include "platform/forms/port_settings.h"

#include <string>

#include "platform/os/settings_store.h"

namespace zor {
namespace {
constexpr const char* kApplication = "port";
constexpr const char* kSection = "port";

int volume_of(const std::string& text) {
    if (text.empty() || text.size() > 2) return PortSettings::kLoudest;
    int v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return PortSettings::kLoudest;
        v = v * 10 + (c - '0');
    }
    return v <= PortSettings::kLoudest ? v : PortSettings::kLoudest;
}
}  // namespace

void recall_port_settings(SettingsStore& store, PortSettings& settings) {
    settings.tune_volume = volume_of(store.get(kApplication, kSection, "tune_volume", ""));
    settings.effects_volume = volume_of(store.get(kApplication, kSection, "effects_volume", ""));
    const std::string language = store.get(kApplication, kSection, "language", "");
    settings.language.reset();
    if (language == "ja") settings.language = Language::Japanese;
    if (language == "en") settings.language = Language::English;
}

void keep_port_settings(SettingsStore& store, const PortSettings& settings) {
    store.put(kApplication, kSection, "tune_volume", std::to_string(settings.tune_volume));
    store.put(kApplication, kSection, "effects_volume", std::to_string(settings.effects_volume));
    const char* language = !settings.language                        ? ""
                           : *settings.language == Language::English ? "en"
                                                                     : "ja";
    store.put(kApplication, kSection, "language", language);
}

}  // namespace zor
