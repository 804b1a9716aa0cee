#include <gtest/gtest.h>

#include "platform/forms/numbers.h"

namespace zor {
namespace {

TEST(Numbers, RoundHalfToEven) {
    const struct {
        double in;
        int32_t out;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {-0.5, 0},    {-1.5, -2},
                 {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {150.0, 150}, {-7.6, -8}};
    for (const auto& c : cases) EXPECT_EQ(round_half_even(c.in), c.out) << c.in;
}

TEST(Numbers, FixTruncatesTowardZero) {
    EXPECT_EQ(Fix(1.9), 1);
    EXPECT_EQ(Fix(-1.9), -1);
    EXPECT_EQ(Fix(0.999999f * 2), 1);
    EXPECT_EQ(Fix(-0.1), 0);
}

TEST(Numbers, SumsAreRoundedToSingleBeforeComparing) {
    // 16777216 + 1 is not a single: the sum rounds back, so an edge test sees equality.
    const float top = 16777216.0f;
    EXPECT_EQ(sum_single(top, 1.0), top);
    EXPECT_NE(static_cast<double>(top) + 1.0, static_cast<double>(top));
    // 0.1 + 0.2 as singles is exactly the single nearest 0.3.
    EXPECT_EQ(sum_single(0.1f, 0.2f), 0.3f);
}

}  // namespace
}  // namespace zor
