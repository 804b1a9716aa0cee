// Chain announcements, the labels' flight, and the computer pilot.
#include <gtest/gtest.h>

#include "tests/support/arena_fixture.h"

namespace zor {
namespace {

using testing::ArenaFixture;

// Traces the whole flight. The speed of label 0 falls by 25 a tick from 400, so it enters from the
// left, stops at tick 16 and leaves again.
TEST(Chains, ALabelFliesThirtyTwoTicksAndComesToRestOnTheThirtyThird) {
    ArenaFixture f;
    ArenaScreen& a = f.versus();
    ArenaState& s = a.state();
    const float w = a.Width();
    for (int p = 0; p <= 1; ++p) {
        s.chainPlayer = p;
        s.chain[p] = 3;
        a.AnnounceChain();
    }
    EXPECT_EQ(a.Chyo[0].Left, -2175);
    EXPECT_EQ(a.Chyo[1].Left, w);
    EXPECT_EQ(a.Chyo[1].Caption, "3ＨＩＴ！");
    EXPECT_EQ(s.bar[0], 200 + 5 - 5);
    struct Row {
        int tick;
        int32_t vx0;
        float left0;
    };
    // The first 15 speeds add up to 25 * (15 + ... + 1) = 3000, which takes the label from -2175
    // to 825. Ticks 17 to 32 take off 25 * (1 + ... + 16) = 3400, ending at -2575. At tick 33 the
    // speed still changes but the place does not.
    const Row rows[] = {
        {1, 375, -1800}, {15, 25, 825}, {16, 0, 825}, {32, -400, -2575}, {33, -425, -2575}};
    int tick = 0;
    for (const Row& r : rows) {
        while (tick < r.tick) {
            // Checked ahead of each tick, so the chain is known to stay open right up to the
            // thirty-third, which closes it.
            EXPECT_EQ(s.chain[0], 3) << "chain still open before tick " << tick + 1;
            a.Timer3_Timer();
            ++tick;
        }
        EXPECT_EQ(s.chainLabelVx[0], r.vx0) << "tick " << r.tick;
        EXPECT_EQ(s.chainLabelVx[1], -r.vx0) << "tick " << r.tick;
        EXPECT_EQ(a.Chyo[0].Left, r.left0) << "tick " << r.tick;
        EXPECT_EQ(a.Chyo[1].Left, w - 2175 - r.left0) << "tick " << r.tick;  // the mirror
    }
    EXPECT_EQ(s.chain, (std::array<int32_t, 2>{0, 0}));
    for (int i = 0; i < 1000; ++i) a.Timer3_Timer();  // at rest the speed holds
    EXPECT_EQ(s.chainLabelVx[0], -425);
    EXPECT_EQ(s.chainLabelVx[1], 425);
    EXPECT_EQ(a.Chyo[0].Left, -2575);
}

TEST(Chains, AStompBeforeTheThirtyThirdTickCarriesTheChainOn) {
    // The two counts lie on either side of the closing tick. After 32 the chain is still 1 and the
    // next stomp makes it 2; after 33 it is back at 0 and the stomp starts again at 1.
    for (const int ticks : {32, 33}) {
        ArenaFixture f;
        ArenaScreen& a = f.versus();
        ArenaState& s = a.state();
        s.chainPlayer = 0;
        s.chain[0] = 1;
        a.AnnounceChain();
        for (int i = 0; i < ticks; ++i) a.Timer3_Timer();
        s.chain[0] = s.chain[0] + 1;  // the next stomp, as MoveBalls counts it
        a.AnnounceChain();
        EXPECT_EQ(a.Chyo[0].Caption, ticks == 32 ? "2ＨＩＴ！" : "1ＨＩＴ！");
    }
}

TEST(Chains, TheFirstLoadOfARunDriftsSixteenTicksLaterLoadsRestAtOnce) {
    ArenaFixture f;
    ArenaScreen& a = f.versus();
    ArenaState& s = a.state();
    s.chain = {2, 2};
    for (int i = 0; i < 16; ++i) a.Timer3_Timer();
    EXPECT_EQ(s.chain, (std::array<int32_t, 2>{2, 2}));
    // The sum is 136, so the label has drifted 3400 to the left of its parked place, to -13390.
    // The seventeenth tick closes the chains.
    EXPECT_EQ(a.Chyo[0].Left,
              -9990 - 25 * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 + 13 + 14 + 15 + 16));
    a.Timer3_Timer();
    EXPECT_EQ(s.chain, (std::array<int32_t, 2>{0, 0}));
    // The reference a must not be used after this, but s still is: the state outlives the screen,
    // and the next one works on it.
    f.host.unload(a);
    ArenaScreen& b = f.versus();
    s.chain = {2, 2};
    b.Timer3_Timer();
    EXPECT_EQ(s.chain, (std::array<int32_t, 2>{0, 0}));
    // The new screen has its label parked again, while the speed carried over is already past the
    // point of rest, so one tick closes the chains without moving it.
    EXPECT_EQ(b.Chyo[0].Left, -9990);
}

TEST(Chains, TheStompCueSoundsOnlyWithEffectsOn) {
    for (const int wave : {1, 0}) {
        ArenaFixture f;
        f.shared.Opti[1] = wave;
        ArenaScreen& a = f.versus();
        // Discards cues left from opening the screen, so the count below covers the announcement
        // alone.
        f.media.take_cues();
        a.state().chainPlayer = 0;
        a.AnnounceChain();
        const auto cues = f.media.take_cues();
        ASSERT_EQ(cues.size(), wave ? 1u : 0u);
        if (wave) {
            EXPECT_EQ(cues[0].device, "MMControl2");
            EXPECT_EQ(cues[0].file, "snd.wav");
        }
        // Checked outside the condition: the ball's place does not depend on the sound setting.
        EXPECT_EQ(a.tama[0].Top, 1200);
    }
}

TEST(Pilot, NearestCentreLowestIndexOnTiesAndNudgesByLeftEdges) {
    // The target is chosen by the distance between centres, the command by comparing left edges:
    // "1" when the ball's Left is greater, "2" when it is smaller. In the trial case the walker at
    // 2932.5 is centred under the ball at 3000, yet 3000 is greater, so the answer is "1".
    struct Case {
        bool versus;
        float ball_left;
        float walker_left[6];
        int want_target;
        const char* want_command;
    };
    const float far = 20000;  // further than 9999: never chosen
    // The limit is strict: 12999 - 3000 = 9999 is not near enough and keeps target 4, while
    // 12998.5 gives 9998.5 and is taken.
    const Case cases[] = {
        {true, 3000, {2000, 4000, far, far, far, far}, 0, "1"},  // a tie: the lower index
        {true, 3000, {far, far, 3000, far, far, far}, 2, "."},   // equal Left: slot untouched
        {true, 3000, {far, far, far, 3500, far, 2600}, 5, "1"},
        {true, 3000, {far, far, far, 3100, far, far}, 3, "2"},
        // Centred under the ball, yet the pilot lines up the left edges: "1".
        {false, 3000, {far, 2932.5f, far, far, far, far}, 1, "1"},
        {true, 3000, {far, far, far, far, far, far}, 4, "2"},       // none near: target kept
        {true, 3000, {far, 12999, far, far, far, far}, 4, "2"},     // exactly 9999 away
        {true, 3000, {far, 12998.5f, far, far, far, far}, 1, "2"},  // just nearer
    };
    for (const Case& c : cases) {
        ArenaFixture f;
        f.shared.WatchMode = 1;
        ArenaScreen& a = c.versus ? f.versus() : f.trial();
        ArenaState& s = a.state();
        // Starting from 4 shows whether a target was kept, and the "." written below shows whether
        // the command slot was left alone.
        s.targetWalker = 4;
        for (int k = 0; k <= 5; ++k) a.hit[k].Left = c.walker_left[k];
        a.tama[0].Left = c.ball_left;
        s.command[0] = ".";
        s.pilotPlayer = 0;
        a.PilotBall();
        EXPECT_EQ(s.targetWalker, c.want_target) << c.ball_left << " " << c.want_target;
        EXPECT_EQ(s.command[0], c.want_command) << c.want_target;
        Control& marker = c.versus ? a.ya2[0] : *a.YA2;
        // The marker follows the chosen walker even when no command is written: a target at 2000
        // puts it at 2120.
        EXPECT_EQ(marker.Left, a.hit[c.want_target].Left + 120);
    }
}

TEST(Pilot, TheFirstTickKeepsTheTargetAndAsksForLeft) {
    ArenaFixture f;
    ArenaScreen& a = f.versus();
    ArenaState& s = a.state();
    s.targetWalker = 3;
    a.Timer1_Timer();
    // All walkers were still parked when the pilot looked.
    EXPECT_EQ(s.targetWalker, 3);
    // The kept target is still parked at -9990, far to the left of the ball, so the pilot asks for
    // left and the speed becomes -100.
    EXPECT_EQ(a.ya2[1].Left, -9990 + 120);
    EXPECT_EQ(s.ballVx[1], -100);
    EXPECT_EQ(a.ya2[0].Left, 7680);  // player 0 is not piloted outside the watch mode
    EXPECT_EQ(s.ballVx[0], 0);
}

TEST(Pilot, InWatchModeTheKeyTakesEffectOnlyWhereThePilotWritesNothing) {
    ArenaFixture f;
    f.shared.WatchMode = 1;
    ArenaScreen& a = f.versus();
    ArenaState& s = a.state();
    ArenaFixture::clear_floor(a);
    // Equal left edges make the pilot write no command, so the pressed key is what moves the ball.
    // The other walkers stand at -400, too far off to be chosen.
    a.hit[0].Left = 1000;
    a.tama[0].Left = 1000;
    f.host.key_down(39, 0);  // right arrow
    a.MoveBalls();
    EXPECT_EQ(s.ballVx[0], 100);  // the pilot kept quiet, the key counted
    a.tama[0].Left = 2000;
    // The key is pressed again so that it competes with the pilot in this move as well. The ball
    // is now to the right of walker 0, and the pilot wants to go left.
    f.host.key_down(39, 0);
    a.MoveBalls();
    EXPECT_LT(s.ballVx[0], 100);  // the pilot's "1" replaced it
}

}  // namespace
}  // namespace zor
