/*
 * Pins down the random source and the calendar code with fixed numbers. The generator is checked
 * from three sides: equal seeds give equal draws, the draws stay in the unit interval, and known
 * seeds lead to known states near the start and far on. The date half goes through DateTime both
 * ways, formatting it to text and parsing text back, with add_seconds between them to cross the
 * ends of days, months and years.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "platform/os/date_time.h"
#include "platform/os/random_source.h"

namespace zor {
namespace {

TEST(RandomSource, SinglesInTheUnitIntervalRepeatablePerSeed) {
    RandomSource a, b, c;
    a.seed(42);
    b.seed(42);
    c.seed(43);
    std::set<float> seen;
    bool differs = false;
    for (int i = 0; i < 10000; ++i) {
        const float x = a.next();
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
        ASSERT_EQ(x, b.next());
        differs |= x != c.next();
        seen.insert(x);
    }
    EXPECT_TRUE(differs);
    EXPECT_GT(seen.size(), 9900u);  // a full-period generator barely repeats in 10000 draws
}

// The draws themselves are part of every replay: a change to the generator or its seeding
// must show here, not as a replay that quietly plays differently.
TEST(RandomSource, FirstDrawsAndAFarStateArePinned) {
    const struct {
        uint64_t seed;
        uint32_t seeded;
        uint32_t first[5];
        uint32_t after_a_million;
    } cases[] = {
        {42, 0xEB6E95, {0xA1E704, 0x2EF9B7, 0x664D9E, 0x54ADE9, 0x3C7908}, 0x504BD5},
        {20261220, 0x894474, {0xFAA167, 0x7E168E, 0x9D1319, 0xB40978, 0xC3625B}, 0xB8DCB4},
    };
    for (const auto& c : cases) {
        RandomSource r;
        r.seed(c.seed);
        EXPECT_EQ(r.state(), c.seeded) << c.seed;
        for (uint32_t expected : c.first) {
            // A draw is the 24-bit state over 2^24. A float holds every 24-bit whole number
            // exactly, so the comparison needs no tolerance.
            EXPECT_EQ(r.next(), static_cast<float>(expected) / 16777216.0f) << c.seed;
            EXPECT_EQ(r.state(), expected) << c.seed;
        }
        // Five draws are already made above, hence the start at 5: 999,995 more make a million.
        for (int i = 5; i < 1'000'000; ++i) r.next();
        EXPECT_EQ(r.state(), c.after_a_million) << c.seed;
    }
}

TEST(DateTime, TextsAsTheHighScoreTableShowsThem) {
    const DateTime t{2026, 12, 20, 9, 5, 7};
    EXPECT_EQ(date_text(t), "2026/12/20");
    EXPECT_EQ(time_text(t), "9:05:07");
    EXPECT_EQ(time_text(DateTime{2026, 1, 2, 23, 59, 0}), "23:59:00");
}

TEST(DateTime, ParsesAndAdvancesAcrossDaysAndYears) {
    DateTime t;
    ASSERT_TRUE(parse_date_time("2026/12/31 23:59:30", t));
    const DateTime u = add_seconds(t, 45);
    // 23:59:30 plus 45 seconds passes midnight by 15. The hour has no leading zero.
    EXPECT_EQ(date_text(u) + " " + time_text(u), "2027/01/01 0:00:15");
    ASSERT_TRUE(parse_date_time("2028/02/28 12:00:00", t));
    EXPECT_EQ(date_text(add_seconds(t, 86400)), "2028/02/29");  // a leap year
    for (const char* bad : {"2026/02/30 10:00:00", "2026/13/01 10:00:00", "2026/12/20",
                            "2026/12/20 24:00:00", "2026/12/20 10:00:00 x", "soon"})
        EXPECT_FALSE(parse_date_time(bad, t)) << bad;
}

}  // namespace
}  // namespace zor
