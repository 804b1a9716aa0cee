// The store's procedures on a real settings file, and the high-score table's insertion rule.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "module1/module1.h"
#include "platform/os/settings_store.h"
#include "records/high_scores.h"
#include "records/settings.h"
#include "tests/support/scratch_folder.h"

namespace zor {
namespace {

using testing::ScratchFolder;

// Binary keeps the bytes as given, and the unnamed stream closes before the caller opens a store
// on the file.
void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Module1 as the title screen's load leaves it before the store is read the second time.
Module1 with_defaults() {
    Module1 m;
    // Two sound flags on, a quota of 400, and three entries at 0.
    m.Opti = {1, 1, 400, 0, 0, 0};
    return m;
}

// With no file at all the load must leave everything alone, including scores already in memory.
// One stored key is enough to change that, as the next test shows.
TEST(LoadSettings, AnEmptyStoreChangesNothing) {
    ScratchFolder dir;
    SettingsStore store(dir.path());
    Module1 m = with_defaults();
    m.HighScore[2] = 77;
    m.HighScoreWhen[2] = "kept";
    LoadSettings(m, store);
    EXPECT_EQ(m.Opti, (std::array<int32_t, 6>{1, 1, 400, 0, 0, 0}));
    EXPECT_EQ(m.HighScore[2], 77);
    EXPECT_EQ(m.HighScoreWhen[2], "kept");
}

TEST(LoadSettings, MissingKeysReadAsTheTextZero) {
    ScratchFolder dir;
    // Just three of the fifteen keys: the quota, and the points and date of row 0.
    write_file(dir.file("ZOR.ini"), "[1]\nopti2=600\nHI0=1200\nHIc0=2026/12/20 9:05:07\n");
    SettingsStore store(dir.path());
    Module1 m = with_defaults();
    LoadSettings(m, store);
    // The sound flags are missing: "0" reads as off, as the original reads it.
    EXPECT_EQ(m.Opti, (std::array<int32_t, 6>{0, 0, 600, 0, 0, 0}));
    EXPECT_EQ(m.HighScore[0], 1200);
    EXPECT_EQ(m.HighScoreWhen[0], "2026/12/20 9:05:07");
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(m.HighScore[i], 0) << i;
        EXPECT_EQ(m.HighScoreWhen[i], "0") << i;  // a missing date key gives the text "0"
    }
}

// What one stored text reads as, for each kind of value.
struct ReadCase {
    // The last character must be the digit of the array index, since the test reads it from there.
    const char* key;
    const char* stored;  // nullptr: the key is missing
    int32_t expected;
};

// gtest finds this by its name and argument type to describe a failing case. A null `stored` needs
// its own branch, as a std::string cannot be built from it.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.key << " = " << (c.stored ? "\"" + std::string(c.stored) + "\"" : "(missing)")
        << " reads as " << c.expected;
}

// opti2_700, HI1_minus2147483648, opti2_missing, opti2_empty: letters and digits only.
std::string read_case_name(const ::testing::TestParamInfo<ReadCase>& info) {
    // gtest needs names that are unique within the suite. " 350 " under HI0 becomes
    // HI0_blank350blank, but every other odd character becomes x, so two cases differing just in
    // such characters would clash.
    std::string name = std::string(info.param.key) + "_";
    // The null test must come before the next line dereferences the pointer.
    if (!info.param.stored) return name + "missing";
    if (!*info.param.stored) return name + "empty";
    for (const char* c = info.param.stored; *c; ++c) {
        // The cast is required: isalnum is undefined for negative values other than EOF.
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
        else if (*c == '-')
            name += "minus";
        else if (*c == '.')
            name += "dot";
        else if (*c == ' ')
            name += "blank";
        else
            name += "x";
    }
    return name;
}

class LoadSettingsReads : public ::testing::TestWithParam<ReadCase> {};

// Writes the value through one store and reads it back through a second on the same folder, so
// what is checked has been through the file.
TEST_P(LoadSettingsReads, OneStoredValue) {
    const ReadCase& c = GetParam();
    ScratchFolder dir;
    SettingsStore seed(dir.path());
    // Keeps the store from being empty in the missing-key cases. Otherwise the load would change
    // nothing and opti0 would keep its default 1 instead of the expected 0.
    seed.put("ZOR", "1", "HIc4", "other keys are present");
    if (c.stored) seed.put("ZOR", "1", c.key, c.stored);
    ASSERT_TRUE(seed.flush());
    SettingsStore store(dir.path());
    // The flags start at 1 and the quota at 400, so a flag that comes out 0 was set by the load.
    Module1 m = with_defaults();
    LoadSettings(m, store);
    const std::string key = c.key;
    const int i = key.back() - '0';
    // Keys beginning with opti are looked up in Opti, others in HighScore: "HI3" gives
    // HighScore[3]. A date key would therefore be compared with the wrong array.
    const int32_t got = key.rfind("opti", 0) == 0 ? m.Opti[i] : m.HighScore[i];
    EXPECT_EQ(got, c.expected) << key << " = " << (c.stored ? c.stored : "(missing)");
}

// A missing key reads as "0" first and is mended afterwards: for opti0 that stays 0, while for
// opti2 it is below 100 and becomes 400. "yes" makes a flag 1 although as another number it would
// read as 0, so flags cannot be judged from a number already mended. 2147483648 is one above the
// 32-bit limit and must give 0, not wrap to a negative score.
INSTANTIATE_TEST_SUITE_P(
    Mends, LoadSettingsReads,
    ::testing::Values(
        // The quota: kept from 100 to 700, else the default, so the versus bar has a full mark.
        ReadCase{"opti2", "200", 200}, ReadCase{"opti2", "600", 600}, ReadCase{"opti2", "100", 100},
        ReadCase{"opti2", "700", 700}, ReadCase{"opti2", "300", 300}, ReadCase{"opti2", "99", 400},
        ReadCase{"opti2", "701", 400}, ReadCase{"opti2", "0", 400}, ReadCase{"opti2", "-400", 400},
        ReadCase{"opti2", nullptr, 400}, ReadCase{"opti2", "abc", 400}, ReadCase{"opti2", "", 400},
        ReadCase{"opti2", "4e2", 400}, ReadCase{"opti2", "400.0", 400},
        // The sound flags: 0 and 1 as stored, anything else on.
        ReadCase{"opti0", "0", 0}, ReadCase{"opti0", "1", 1}, ReadCase{"opti1", "0", 0},
        ReadCase{"opti1", "2", 1}, ReadCase{"opti1", "-1", 1}, ReadCase{"opti0", "yes", 1},
        ReadCase{"opti0", nullptr, 0},
        // Other numbers: any 32-bit decimal exactly, anything else 0.
        ReadCase{"HI0", "2147483647", 2147483647}, ReadCase{"HI1", "-2147483648", INT32_MIN},
        ReadCase{"HI2", "2147483648", 0}, ReadCase{"HI3", "99999999999999999999", 0},
        ReadCase{"HI0", "12x", 0}, ReadCase{"HI0", " 350 ", 350}, ReadCase{"HI4", "-", 0},
        ReadCase{"opti3", "-7", -7}, ReadCase{"opti4", "123456", 123456},
        ReadCase{"opti3", "0x10", 0}),
    read_case_name);

TEST(LoadSettings, DateTextsComeBackExactly) {
    // Text that a line-based key=value file could spoil: an empty value, outer blanks, the file's
    // own punctuation, a real line break, and a backslash followed by n that must not turn into
    // one.
    const std::array<std::string, 5> texts = {"", " padded ", "a=b;c#d [x]", "改行\r\nあり",
                                              "\t\\n 2026/12/20 9:05:07"};
    ScratchFolder dir;
    {
        // The block ends this store's life before another is opened on the same folder.
        SettingsStore store(dir.path());
        Module1 m;
        for (size_t i = 0; i < 5; ++i) m.HighScoreWhen[i] = texts[i];
        SaveSettings(m, store);
        ASSERT_TRUE(store.flush());
    }
    SettingsStore again(dir.path());
    // A fresh Module1, so the texts compared below were not left over from the saving side.
    Module1 m;
    LoadSettings(m, again);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(m.HighScoreWhen[i], texts[i]) << i;
}

// Five options, five scores and five dates. The arrays hold six, and the sixth entries (99, 42 and
// the last text) are set so that storing them by mistake would show below.
TEST(SaveSettings, WritesAllFifteenKeysAsDecimalText) {
    ScratchFolder dir;
    Module1 m;
    m.Opti = {0, 1, 600, -3, 12, 99};
    m.HighScore = {5000, 1200, 0, -5, 7, 42};
    m.HighScoreWhen = {"2026/12/20 9:05:07", "", "x", "", "y", "row 5 is not stored"};
    {
        SettingsStore store(dir.path());
        SaveSettings(m, store);
        ASSERT_TRUE(store.flush());
    }
    // A new store reads the file back; the text is compared directly, without LoadSettings mending
    // it.
    SettingsStore file(dir.path());
    const struct {
        const char* key;
        const char* text;
    } expected[] = {{"opti0", "0"},
                    {"opti1", "1"},
                    {"opti2", "600"},
                    {"opti3", "-3"},
                    {"opti4", "12"},
                    {"HI0", "5000"},
                    {"HI1", "1200"},
                    {"HI2", "0"},
                    {"HI3", "-5"},
                    {"HI4", "7"},
                    {"HIc0", "2026/12/20 9:05:07"},
                    {"HIc1", ""},
                    {"HIc2", "x"},
                    {"HIc3", ""},
                    {"HIc4", "y"}};
    // The fallback "(missing)" tells an absent key from one stored empty, such as HIc1.
    for (const auto& e : expected)
        EXPECT_EQ(file.get("ZOR", "1", e.key, "(missing)"), e.text) << e.key;
    // Index 5 must not be written, and the keys differing just in case must not be found, so
    // lookups distinguish case.
    for (const char* absent : {"opti5", "HI5", "HIc5", "Opti0", "hi0", "HIC0"})
        EXPECT_EQ(file.get("ZOR", "1", absent, "(missing)"), "(missing)") << absent;
}

// Zero points and an empty date must be written out, not skipped: a skipped date key would come
// back as the text "0".
TEST(SaveSettings, ErasedRowsReadBackAsZeroAndEmpty) {
    ScratchFolder dir;
    Module1 m = with_defaults();
    {
        SettingsStore store(dir.path());
        SaveSettings(m, store);
        ASSERT_TRUE(store.flush());
    }
    SettingsStore store(dir.path());
    Module1 back;
    // Old values the load has to overwrite; a row left untouched would still show 9 and "old".
    back.HighScore[3] = 9;
    back.HighScoreWhen[3] = "old";
    LoadSettings(back, store);
    EXPECT_EQ(back.HighScore[3], 0);
    EXPECT_EQ(back.HighScoreWhen[3], "");
    EXPECT_EQ(back.Opti, m.Opti);
}

// RecordHighScore's insertion rule: table before, Score(0), table after (points and stamps).
struct InsertCase {
    // Becomes part of the gtest name, so letters and digits only, and different for each case.
    const char* name;
    std::array<int32_t, 6> before;
    int32_t score;
    std::array<int32_t, 6> after;
    // "r0" to "r5" stand for the date each row had before, so the result shows where each row
    // went.
    std::array<const char*, 6> when_after;
};

// Prints a failing case as, for example, "500 into {900 700 500 300 100 0} gives {900 700 500 500
// 300 100}".
void PrintTo(const InsertCase& c, std::ostream* os) {
    auto row = [os](const std::array<int32_t, 6>& t) {
        for (size_t i = 0; i < t.size(); ++i) *os << (i ? " " : "{") << t[i];
        *os << "}";
    };
    *os << c.score << " into ";
    row(c.before);
    *os << " gives ";
    row(c.after);
}

class RecordHighScoreInserts : public ::testing::TestWithParam<InsertCase> {};

TEST_P(RecordHighScoreInserts, AtTheFirstRowItReachesOrEquals) {
    const InsertCase& c = GetParam();
    Module1 m;
    m.HighScore = c.before;
    // A different mark on every row, so a date that fails to move along with its points is noticed
    // even where scores are equal.
    m.HighScoreWhen = {"r0", "r1", "r2", "r3", "r4", "r5"};
    m.Score = {c.score, 99999};  // player 1's points are never entered
    DateTime now;
    // Hour, minute and second are single digits: the expected stamp pads minute and second but not
    // the hour, 9:05:07.
    now.year = 2026, now.month = 12, now.day = 20, now.hour = 9, now.minute = 5, now.second = 7;
    RecordHighScore(m, now);
    EXPECT_EQ(m.HighScore, c.after);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m.HighScoreWhen[i], c.when_after[i]) << i;
}

constexpr const char* kNow = "2026/12/20 9:05:07";

// In TieGoesAbove 500 equals row 2 and enters there; the old 500, 300 and 100 move down one row
// and the 0 drops off. Just rows 0 to 4 are compared: 99 is below row 4's 100, so it is not
// entered although it exceeds the 55 in row 5. Row 5 merely receives what is pushed out of row 4,
// as when a score of 100 moves the old 100 there.
INSTANTIATE_TEST_SUITE_P(Table, RecordHighScoreInserts,
                         ::testing::Values(InsertCase{"ZeroIntoZeros",
                                                      {0, 0, 0, 0, 0, 0},
                                                      0,
                                                      {0, 0, 0, 0, 0, 0},
                                                      {kNow, "r0", "r1", "r2", "r3", "r4"}},
                                           InsertCase{"TieGoesAbove",
                                                      {900, 700, 500, 300, 100, 0},
                                                      500,
                                                      {900, 700, 500, 500, 300, 100},
                                                      {"r0", "r1", kNow, "r2", "r3", "r4"}},
                                           InsertCase{"Best",
                                                      {900, 700, 500, 300, 100, 0},
                                                      1000,
                                                      {1000, 900, 700, 500, 300, 100},
                                                      {kNow, "r0", "r1", "r2", "r3", "r4"}},
                                           InsertCase{"LastRowPushesItIntoRow5",
                                                      {900, 700, 500, 300, 100, 0},
                                                      100,
                                                      {900, 700, 500, 300, 100, 100},
                                                      {"r0", "r1", "r2", "r3", kNow, "r4"}},
                                           InsertCase{"BelowAllFiveChangesNothing",
                                                      {900, 700, 500, 300, 100, 55},
                                                      99,
                                                      {900, 700, 500, 300, 100, 55},
                                                      {"r0", "r1", "r2", "r3", "r4", "r5"}},
                                           InsertCase{"NegativeBelowZeros",
                                                      {0, 0, 0, 0, 0, 0},
                                                      -1,
                                                      {0, 0, 0, 0, 0, 0},
                                                      {"r0", "r1", "r2", "r3", "r4", "r5"}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zor
