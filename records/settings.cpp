#include "records/settings.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/os/settings_store.h"

namespace zor {
namespace {

constexpr int kRows = 5;
constexpr int32_t kDefaultQuota = 400;

std::string key(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

// A 32-bit decimal integer, blanks around it allowed; anything else is not a number.
bool read_int32(const std::string& text, int32_t& out) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const size_t last = text.find_last_not_of(" \t");
    const std::string digits = text.substr(first, last - first + 1);
    const size_t sign = digits[0] == '-' || digits[0] == '+' ? 1 : 0;
    if (digits.size() == sign || digits.find_first_not_of("0123456789", sign) != std::string::npos)
        return false;
    errno = 0;
    const long long v = std::strtoll(digits.c_str(), nullptr, 10);
    if (errno == ERANGE || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

int32_t number_or_zero(const std::string& text) {
    int32_t v = 0;
    return read_int32(text, v) ? v : 0;
}

// The versus screen divides by the quota: one it cannot use becomes the default.
int32_t quota(const std::string& text) {
    int32_t v = 0;
    return read_int32(text, v) && v >= 100 && v <= 700 ? v : kDefaultQuota;
}

// A sound flag is on unless it reads as 0.
int32_t sound_flag(const std::string& text) {
    int32_t v = 0;
    return read_int32(text, v) && v == 0 ? 0 : 1;
}

int32_t option(int i, const std::string& text) {
    if (i == 0 || i == 1) return sound_flag(text);
    if (i == 2) return quota(text);
    return number_or_zero(text);
}

}  // namespace

void LoadSettings(Module1& shared, SettingsStore& store) {
    if (store.is_empty(kStoreApplication)) return;
    auto get = [&](const std::string& k) {
        return store.get(kStoreApplication, kStoreSection, k, "0");
    };
    for (int i = 0; i < kRows; ++i) {
        shared.Opti[i] = option(i, get(key("opti", i)));
        shared.HighScore[i] = number_or_zero(get(key("HI", i)));
        shared.HighScoreWhen[i] = get(key("HIc", i));
    }
}

void SaveSettings(const Module1& shared, SettingsStore& store) {
    store.save_now(kStoreApplication, [&](const IniSections&, const IniSections&) {
        for (int i = 0; i < kRows; ++i) {
            const auto put = [&](const std::string& k, const std::string& value) {
                store.put(kStoreApplication, kStoreSection, k, value);
            };
            put(key("opti", i), std::to_string(shared.Opti[i]));
            put(key("HI", i), std::to_string(shared.HighScore[i]));
            put(key("HIc", i), shared.HighScoreWhen[i]);
        }
    });
}

}  // namespace zor
