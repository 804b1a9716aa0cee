#include "records/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/os/settings_store.h"
#include "records/high_scores.h"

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

struct Row {
    int32_t points;
    std::string when;
    bool operator==(const Row&) const = default;
};

// The table's rows in a file's values, read as LoadSettings reads them; erased rows (0 points
// and no date) and rows with neither key are no one's scores.
std::vector<Row> table_rows(const IniSections& sections) {
    std::vector<Row> rows;
    const auto section = sections.find(kStoreSection);
    if (section == sections.end()) return rows;
    const auto& keys = section->second;
    for (int i = 0; i < kRows; ++i) {
        const auto points = keys.find(key("HI", i));
        const auto when = keys.find(key("HIc", i));
        if (points == keys.end() && when == keys.end()) continue;
        Row row{points == keys.end() ? 0 : number_or_zero(points->second),
                when == keys.end() ? "0" : when->second};
        if (row.points == 0 && row.when.empty()) continue;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Takes out the first of the five rows that is `row`, the rows below moving up.
void remove_row(Module1& shared, const Row& row) {
    for (int i = 0; i < kRows; ++i) {
        if (shared.HighScore[i] != row.points || shared.HighScoreWhen[i] != row.when) continue;
        for (int j = i; j < kRows - 1; ++j) {
            shared.HighScore[j] = shared.HighScore[j + 1];
            shared.HighScoreWhen[j] = shared.HighScoreWhen[j + 1];
        }
        shared.HighScore[kRows - 1] = 0;
        shared.HighScoreWhen[kRows - 1] = "";
        return;
    }
}

// Another copy of the game may have saved since this one last read or wrote the file. Rows this
// copy saw there and that are gone now were erased (or pushed out) by that copy, and go here too;
// the rows it added are entered by the table's own rule, lowest first so that their order holds.
// Rows this copy saw are not brought back, so an erase made here stays.
void follow_other_copies(Module1& shared, std::vector<Row> seen, std::vector<Row> on_disk) {
    for (auto row = seen.begin(); row != seen.end();) {
        const auto same = std::find(on_disk.begin(), on_disk.end(), *row);
        if (same == on_disk.end()) {
            ++row;
            continue;
        }
        on_disk.erase(same);
        row = seen.erase(row);
    }
    for (const Row& gone : seen) remove_row(shared, gone);
    for (auto row = on_disk.rbegin(); row != on_disk.rend(); ++row)
        EnterHighScoreRow(shared, row->points, row->when);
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

void SaveSettings(Module1& shared, SettingsStore& store) {
    store.save_now(kStoreApplication, [&](const IniSections& seen, const IniSections& on_disk) {
        follow_other_copies(shared, table_rows(seen), table_rows(on_disk));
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
