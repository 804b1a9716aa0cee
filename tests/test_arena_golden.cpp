// Two arena scenes against their golden pictures: a score trial in mid stage clear and a
// versus match under its end banner.
#include <gtest/gtest.h>

#include "tests/support/arena_fixture.h"
#include "tests/support/golden.h"

namespace zor {
namespace {

using testing::ArenaFixture;

TEST(ArenaGolden, ScoreTrialInMidStageClear) {
    ArenaFixture f;
    f.shared.WatchMode = 1;
    ArenaScreen& t = f.trial();
    for (int i = 0; i < 300; ++i) {
        t.state().ballsLeft = 7;
        f.advance_ms(15.625);
    }
    t.state().bar[0] = t.state().bar[1];
    f.advance_ms(15.625);  // the tick that starts the stage clear
    ASSERT_TRUE(t.Timer2->Enabled());
    f.advance_ms(3 * 50);  // the fan, then two of the five frames
    ASSERT_EQ(t.state().clearStep, 13);
    testing::expect_matches_golden(t, "arena_stage_clear");
}

TEST(ArenaGolden, VersusEndBanner) {
    ArenaFixture f;
    f.shared.WatchMode = 1;
    ArenaScreen& v = f.versus();
    for (int i = 0; i < 400; ++i) {
        v.state().bar[0] = 200;
        f.advance_ms(15.625);
    }
    v.state().bar[0] = 0;
    f.advance_ms(15.625);
    ASSERT_TRUE(v.Timer4.Enabled());
    f.advance_ms(8 * 50);
    ASSERT_EQ(v.NANORI.Top, 2000);
    testing::expect_matches_golden(v, "arena_end_banner");
}

}  // namespace
}  // namespace zor
