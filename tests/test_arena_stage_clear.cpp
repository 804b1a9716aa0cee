// The score trial's stage clear, step by step.
#include <gtest/gtest.h>

#include "platform/forms/numbers.h"
#include "tests/support/arena_fixture.h"

namespace zor {
namespace {

using testing::ArenaFixture;

// Fills the bar as a stomp would and lets the scoreboard start the sequence.
void fill_bar(ArenaScreen& t) {
    // Goes straight to the scoreboard instead of through a frame tick, so no ball or walker moves
    // and the positions in the tests stay exact.
    t.state().bar[0] = t.state().bar[1];
    t.UpdateScoreboard();
}

TEST(StageClear, TheTwentyTicksOfTheSequence) {
    ArenaFixture f;
    ArenaScreen& t = f.trial();
    ArenaState& s = t.state();
    // Odd walkers face right and even ones left, and each starts at its own multiple of 1000, so
    // both directions of travel can be checked.
    for (int k = 0; k <= 5; ++k) {
        s.walkerDir[k] = k % 2 ? 1 : -1;
        t.hit[k].Left = 1000.0f * k;
        t.hit[k].picture = f.bank.kao(1);
    }
    s.chain[0] = 3;
    f.shared.Score[0] = 1000;
    fill_bar(t);
    EXPECT_EQ(s.bar[0], 0);
    EXPECT_EQ(t.Shape3.Width, 0);
    EXPECT_FALSE(t.Timer1.Enabled());
    EXPECT_TRUE(t.Timer2->Enabled());
    f.media.take_cues();

    t.Timer2_Timer();  // tick 1: the cue and the fan
    EXPECT_EQ(s.clearStep, 11);
    const auto cues = f.media.take_cues();
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].file, "boo.wav");
    EXPECT_EQ(t.hit[0].picture->name, "kao(1)");
    EXPECT_FALSE(t.drawing().empty());
    // Five ticks show the frames kao(12) to kao(16), the picture number keeping pace with
    // clearStep, still at the interval the screen loaded with.
    for (int tick = 2; tick <= 6; ++tick) {
        t.Timer2_Timer();
        EXPECT_EQ(s.clearStep, 10 + tick);
        for (int k = 0; k <= 5; ++k)
            EXPECT_EQ(t.hit[k].picture->name, "kao(" + std::to_string(10 + tick) + ")");
        EXPECT_EQ(t.Timer2->Interval(), 50);
    }
    // The seventh tick shortens the interval and starts the run off the screen. The stride grows
    // by 100 a tick, from 100 on tick 7 to 1300 on tick 19.
    for (int tick = 7; tick <= 19; ++tick) {
        t.Timer2_Timer();
        EXPECT_EQ(t.Timer2->Interval(), 1);
        EXPECT_EQ(s.clearStep, 10 + tick);
    }
    // 100 x (1 + 2 + ... + 13) so far, each in its own direction.
    EXPECT_EQ(t.hit[1].Left, 1000 + 9100);
    EXPECT_EQ(t.hit[2].Left, 2000 - 9100);
    EXPECT_TRUE(f.media.take_cues().empty());

    t.Timer2_Timer();  // tick 20: the end
    // The closing tick still moves the walkers, by 1400: 9100 + 1400 = 10500.
    EXPECT_EQ(t.hit[1].Left, 1000 + 10500);
    EXPECT_EQ(t.Timer2->Interval(), 100);
    EXPECT_FALSE(t.Timer2->Enabled());
    EXPECT_TRUE(t.Timer1.Enabled());
    EXPECT_EQ(s.clearStep, 10);
    EXPECT_TRUE(t.drawing().empty());
    EXPECT_EQ(s.bar[1], 660);
    // The open chain of 3 gains 6 hits. Announcing 9 pays 9 x 10 = 90 points and adds 9 + 2 = 11
    // to a bar that stood at 0.
    EXPECT_EQ(s.chain[0], 9);
    EXPECT_EQ(f.shared.Score[0], 1090);
    EXPECT_EQ(t.Chyo[0].Caption, "9ＨＩＴ！");
    EXPECT_EQ(s.bar[0], 11);
    EXPECT_EQ(t.tama[0].Top, 1200);
    EXPECT_EQ(f.media.take_cues().size(), 1u);  // the announcement's "snd.wav"
}

TEST(StageClear, TheFanRisesFromTheFloorAndBrightensOutwards) {
    ArenaFixture f;
    ArenaScreen& t = f.trial();
    fill_bar(t);
    t.Timer2_Timer();
    const auto& lines = t.drawing();
    ASSERT_EQ(lines.size() % 2, 0u);
    const int pairs = static_cast<int>(lines.size() / 2);
    // With W = 7290 the single-precision counter steps just past 0 after 200 pairs.
    EXPECT_EQ(pairs, 200);
    const float w = t.Width();
    EXPECT_EQ(lines[0].x1, w / 2);
    EXPECT_EQ(lines[0].y1, 4800);
    EXPECT_EQ(lines[0].x2, w / 2 + 700);
    EXPECT_EQ(lines[0].y2, 4400);
    EXPECT_EQ(lines[1].x2, w / 2 - 700);
    // The two ends fit a rise of one shade per pair: 51 for the first and 51 + 199 = 250 for the
    // last of 200.
    EXPECT_EQ(lines[0].color, RGB(51, 0, 0));
    EXPECT_EQ(lines.back().color, RGB(250, 0, 0));
    EXPECT_GE(lines[lines.size() - 2].x1, 0);
    // 18.225 is half the width, 3645, divided by 200 pairs: a single step of the counter.
    EXPECT_LT(lines[lines.size() - 2].x1, 18.225f);  // the last pair starts at the edges
}

TEST(StageClear, TheFullMarkGrowsByATenthAndLaterClearsWaitLonger) {
    ArenaFixture f;
    ArenaScreen& t = f.trial();
    ArenaState& s = t.state();
    // Each mark comes from the previous rounded one, not from 600 directly: 726 x 1.1 = 798.6
    // gives 799, and 799 x 1.1 = 878.9 gives 879.
    const int32_t marks[] = {660, 726, 799, 879, 967, 1064, 1170, 1287, 1416};
    for (const int32_t mark : marks) {
        fill_bar(t);
        const int interval = t.Timer2->Interval();
        // The first clear runs at the loaded 50; its closing tick leaves 100 behind, which each
        // later clear then starts with.
        EXPECT_EQ(interval, mark == 660 ? 50 : 100);
        for (int i = 0; i < 20; ++i) t.Timer2_Timer();
        EXPECT_EQ(s.bar[1], mark);
    }
}

TEST(StageClear, TheBonusIsSixMoreHitsThanTheChainStillOpen) {
    struct Case {
        int32_t chain_at_end;
        int32_t hits, points, bar0;
    };
    const Case cases[] = {{3, 9, 90, 11}, {0, 6, 60, 8}};
    for (const Case& c : cases) {
        ArenaFixture f;
        ArenaScreen& t = f.trial();
        fill_bar(t);
        for (int i = 0; i < 19; ++i) t.Timer2_Timer();
        // Set with only the closing tick to go, so the bonus must build on the chain as it stands
        // then, not on a value saved when the bar filled.
        t.state().chain[0] = c.chain_at_end;
        t.Timer2_Timer();
        EXPECT_EQ(t.state().chain[0], c.hits);
        EXPECT_EQ(f.shared.Score[0], c.points);
        EXPECT_EQ(t.state().bar[0], c.bar0);
    }
}

TEST(StageClear, TheWalkersAfterTheSequenceAsTheFirstTickFindsThem) {
    ArenaFixture f;
    ArenaScreen& t = f.trial();
    ArenaState& s = t.state();
    // 0: walking right; 1: crushed; 2 and 3: parked, to the right and to the left.
    s.walkerDir = {1, 1, 1, -1, 1, 1};
    s.walkerStep = {2, 9, 0, 0, 1, 1};
    const float lefts[] = {3000, 2000, -9990, -9990, 100, 200};
    for (int k = 0; k <= 5; ++k) t.hit[k].Left = lefts[k];
    fill_bar(t);
    for (int i = 0; i < 20; ++i) t.Timer2_Timer();
    EXPECT_EQ(s.walkerStep, (std::array<int32_t, 6>{2, 9, 0, 0, 1, 1}));
    // Parked walkers are carried along like the others: -9990 + 10500 = 510 lands inside the
    // screen, and -9990 - 10500 = -20490 lies far outside.
    EXPECT_EQ(t.hit[2].Left, 510);
    EXPECT_EQ(t.hit[3].Left, -20490);
    // The sequence changes the pictures but not walkerStep, so kao(16) stays up until MoveWalkers
    // runs.
    for (int k = 0; k <= 5; ++k) EXPECT_EQ(t.hit[k].picture->name, "kao(16)");
    const uint32_t before = f.records.random.state();
    t.MoveWalkers();
    EXPECT_NE(f.records.random.state(), before);
    // It had reached 3000 + 10500 = 13500, past the width of 7290, before this call.
    EXPECT_LT(t.hit[0].Left, t.Width());           // respawned
    EXPECT_EQ(t.hit[1].picture->name, "kao(9)");   // finishes its frames out of sight
    EXPECT_EQ(t.hit[2].Left, 510 + 30 * s.speed);  // walks on from inside the screen
    EXPECT_GE(t.hit[3].Left, 0);                   // respawned
}

TEST(StageClear, EffectsOffSoundsNothingAndChangesNothingElse) {
    ArenaFixture f;
    f.shared.Opti[1] = 0;
    ArenaScreen& t = f.trial();
    fill_bar(t);
    f.media.take_cues();
    for (int i = 0; i < 20; ++i) t.Timer2_Timer();
    EXPECT_TRUE(f.media.take_cues().empty());
    EXPECT_EQ(t.state().bar[1], 660);
}

TEST(StageClear, OnTheTimersSevenWaitsOfTheIntervalThenThirteenOfTheShortestPeriod) {
    ArenaFixture f;
    f.shared.Opti[1] = 0;
    ArenaScreen& t = f.trial();
    t.state().bar[0] = 600;
    f.advance_ms(15.625);  // the frame tick that fills the bar
    ASSERT_TRUE(t.Timer2->Enabled());
    const int64_t start = f.clock.now_us();
    while (!t.Timer1.Enabled()) f.advance_ms(0.5);
    // 350 ms and 203.125 ms make 553.125 ms. Looking every 0.5 ms, the loop first notices the end
    // at 553.5 ms, hence the extra 375 microseconds.
    EXPECT_EQ(f.clock.now_us() - start, 7 * 50000 + 13 * 15625 + 375);  // 0.5 ms steps
}

}  // namespace
}  // namespace zor
