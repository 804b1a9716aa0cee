// Ball flight, walls, the floor, stomps and the level rule.
#include <gtest/gtest.h>

#include "tests/support/arena_fixture.h"

namespace zor {
namespace {

using testing::ArenaFixture;

TEST(BallFlight, TheWorkedTraceOfAFirstVersusMatch) {
    ArenaFixture f;
    ArenaScreen& a = f.versus();
    ArenaState& s = a.state();
    EXPECT_EQ(s.lv, 0);
    EXPECT_EQ(a.level.Caption, "ＬＶ：0");
    a.Timer1_Timer();
    EXPECT_EQ(s.ballVy[0], 90);
    EXPECT_EQ(a.tama[0].Top, 1290);
    EXPECT_EQ(s.command[0], "");
    EXPECT_EQ(s.speed, 2);
    EXPECT_EQ(s.lv, 1);
    for (int n = 2; n <= 24; ++n) {
        ArenaFixture::clear_floor(a);
        a.Timer1_Timer();
        ASSERT_EQ(a.tama[0].Top, 1290 + 100 * (n - 1)) << "tick " << n;
    }
    EXPECT_EQ(s.bar[0], 200);
    // Tick 25: the bottom edge reaches the walkers' tops; walker 2 walks under the ball.
    ArenaFixture::clear_floor(a);
    a.hit[2].Left = 1000;
    s.walkerStep[2] = 1;
    a.Timer1_Timer();
    EXPECT_EQ(f.shared.Score[0], 120);  // 100 + 2 x 5, then the chain bonus 1 x 10
    EXPECT_EQ(s.chain[0], 1);
    EXPECT_EQ(s.chainPlayer, 0);
    EXPECT_EQ(a.tama[0].Top, 1200);
    EXPECT_EQ(s.ballVx[0], 0);
    EXPECT_EQ(s.walkerStep[2], 9);  // crushed: kao(8) shown in the stomp's own tick
    EXPECT_EQ(a.hit[2].picture->name, "kao(8)");
    EXPECT_EQ(s.bar[0], 203);
    EXPECT_EQ(a.Chyo[0].Caption, "1ＨＩＴ！");
}

TEST(BallFlight, WithNoWalkerUnderItTheBallReachesTheFloorOnTick33) {
    ArenaFixture f;
    ArenaScreen& a = f.versus();
    ArenaState& s = a.state();
    for (int n = 1; n <= 32; ++n) {
        ArenaFixture::clear_floor(a);
        a.tama[1].Top = 1200;  // player 1 stays clear of the floor
        a.Timer1_Timer();
    }
    EXPECT_EQ(a.tama[0].Top, 4390);
    s.chain[0] = 4;
    s.ballVx[0] = 0;
    ArenaFixture::clear_floor(a);
    a.tama[1].Top = 1200;
    a.Timer1_Timer();
    EXPECT_EQ(a.tama[0].Top, 1200);
    EXPECT_EQ(s.ballVx[0], 0);
    EXPECT_EQ(s.bar[0], 190);
    EXPECT_EQ(s.chain[0], 0);
}

// One MoveBalls on player 0 of the versus screen from a prepared place and speed.
struct Move {
    float left, top;
    int32_t vx;
    const char* command;
    float want_left, want_top;
    int32_t want_vx;
};

TEST(BallFlight, WallsFloorAndCommands) {
    const float r = 7275 - 600;  // the right wall: outer width less the ball
    const Move cases[] = {
        {r - 100, 1200, 100, "", r, 1290, -50},            // at the right wall: back at half speed
        {r - 150, 1200, 100, "", r - 50, 1290, 100},       // short of it
        {r - 100.5f, 1200, 100, "", r - 0.5f, 1290, 100},  // half a twip short of it
        {15, 1200, -25, "", 0, 1290, 12},                  // left wall: 12.5 to even
        {100, 1200, -100, "", 0, 1290, -100},              // exactly at 0: not past it
        {99.5f, 1200, -100, "", 0, 1290, 50},              // half a twip past it
        {r, 1200, 0, "", r, 1290, 0},                      // resting at the wall stays there
        {1000, 1200, 0, "1", 900, 1290, -100},
        {1000, 1200, 0, "2", 1100, 1290, 100},
        {1000, 1200, 0, "3", 1000, 1390, 0},       // pushed down for this tick only
        {1000, 1200, 0, "4", 1000, 1290, 0},       // not a command
        {1000, 4310, 0, "", 1000, 1200, 0},        // bottom edge exactly 5000: the floor
        {1000, 4309.5f, 0, "", 1000, 4399.5f, 0},  // 4999.5: not yet
    };
    for (const Move& m : cases) {
        ArenaFixture f;
        ArenaScreen& a = f.versus();
        ArenaState& s = a.state();
        ArenaFixture::clear_floor(a);
        a.tama[0].Left = m.left;
        a.tama[0].Top = m.top;
        s.ballVx[0] = m.vx;
        s.command[0] = m.command;
        const PictureRef before = a.tama[0].picture;
        a.MoveBalls();
        const std::string what = std::string("command '") + m.command + "' from " +
                                 std::to_string(m.left) + ", " + std::to_string(m.top);
        EXPECT_EQ(a.tama[0].Left, m.want_left) << what;
        EXPECT_EQ(a.tama[0].Top, m.want_top) << what;
        EXPECT_EQ(s.ballVx[0], m.want_vx) << what;
        EXPECT_EQ(s.command[0], "") << what;
        const std::string frame = std::string(m.command) == "1"   ? "tam(0)"
                                  : std::string(m.command) == "2" ? "tam(2)"
                                  : std::string(m.command) == "3" ? "tam(1)"
                                                                  : before->name;
        EXPECT_EQ(a.tama[0].picture->name, frame) << what;
        EXPECT_EQ(f.shared.Score[0], std::string(m.command) == "3" ? 1 : 0) << what;
    }
}

TEST(Stomps, TheSpanIncludesBothEdgesAndOnlyWalkingWalkersCount) {
    struct Case {
        float walker_left;  // the walker's centre lies 300 to its right
        int32_t step;
        bool stomped;
        float ball_top = 3700;  // bottom edge 4390 after the move
    };
    // The ball spans 1000 to 1600.
    const Case cases[] = {
        {700, 0, true},   // centre exactly at the ball's Left
        {1300, 3, true},  // centre exactly at its right edge
        {699.5f, 0, false},
        {1300.5f, 0, false},
        {1000, 4, false},  // the first crushed frame
        {1000, 9, false},
        {-9990, 0, false},          // parked
        {1000, 0, true, 3510},      // bottom edge exactly at the walkers' tops (4200)
        {1000, 0, false, 3509.5f},  // half a twip above them
    };
    for (const Case& c : cases) {
        ArenaFixture f;
        ArenaScreen& a = f.versus();
        ArenaState& s = a.state();
        ArenaFixture::clear_floor(a);
        a.tama[0].Left = 1000;
        a.tama[0].Top = c.ball_top;
        a.hit[3].Left = c.walker_left;
        s.walkerStep[3] = c.step;
        a.MoveBalls();
        EXPECT_EQ(s.walkerStep[3] == 8, c.stomped) << c.walker_left << " step " << c.step;
        EXPECT_EQ(f.shared.Score[0], c.stomped ? 115 : 0) << c.walker_left;
    }
}

TEST(Stomps, TwoWalkersUnderOneBallMakeOneAnnouncementOfTwo) {
    ArenaFixture f;
    ArenaScreen& a = f.versus();
    ArenaState& s = a.state();
    ArenaFixture::clear_floor(a);
    s.speed = 3;
    a.tama[0].Left = 1000;
    a.tama[0].Top = 3700;
    a.hit[1].Left = 800;
    a.hit[4].Left = 900;
    a.MoveBalls();
    EXPECT_EQ(s.walkerStep[1], 8);
    EXPECT_EQ(s.walkerStep[4], 8);
    EXPECT_EQ(f.shared.Score[0], 2 * (100 + 3 * 5) + 2 * 10);
    EXPECT_EQ(s.chain[0], 2);
    EXPECT_EQ(a.Chyo[0].Caption, "2ＨＩＴ！");
    EXPECT_EQ(s.bar[0], 200 + 4);
    EXPECT_EQ(f.media.take_cues().size(), 1u);  // one announcement, one cue
}

TEST(Stomps, AWalkerCrushedByPlayer0IsNotStompedAgainByPlayer1) {
    ArenaFixture f;
    ArenaScreen& a = f.versus();
    ArenaState& s = a.state();
    ArenaFixture::clear_floor(a);
    for (int p = 0; p <= 1; ++p) {
        a.tama[p].Left = 1000;
        a.tama[p].Top = 3700;
    }
    a.hit[0].Left = 1000;
    s.targetWalker = 0;
    a.MoveBalls();
    EXPECT_EQ(f.shared.Score[0], 115);  // speed 1 before the first tick: 100 + 5, bonus 10
    EXPECT_EQ(f.shared.Score[1], 0);
}

TEST(LevelRule, OneStepPerTickAndTheSpeedFallsBackOnEachScreen) {
    struct Case {
        bool versus;
        int32_t speed, lv, score;
        int32_t want_speed, want_lv;
    };
    const Case cases[] = {
        {true, 1, 0, 0, 2, 1},                                    // the first tick of a first match
        {true, 1, 3, 5999, 1, 3},                                 // a kept lv waits for its points
        {true, 1, 3, 6000, 2, 4},     {true, 5, 1, 90000, 6, 2},  // far above: still one step
        {true, 18, 7, 14000, 19, 8},   // 19: the versus screen's last speed
        {true, 19, 7, 14000, 15, 8},   // 20 falls back to 15, lv goes on
        {false, 28, 7, 14000, 29, 8},  // 29: the score trial's last speed
        {false, 29, 7, 14000, 25, 8},  // 30 falls back to 25
        {false, 19, 7, 14000, 20, 8},
    };
    for (const Case& c : cases) {
        ArenaFixture f;
        ArenaScreen& a = c.versus ? f.versus() : f.trial();
        ArenaState& s = a.state();
        ArenaFixture::clear_floor(a);
        s.speed = c.speed;
        s.lv = c.lv;
        f.shared.Score[0] = c.score;
        a.MoveBalls();
        EXPECT_EQ(s.speed, c.want_speed) << c.speed << "/" << c.lv << "/" << c.score;
        EXPECT_EQ(s.lv, c.want_lv) << c.speed << "/" << c.lv << "/" << c.score;
    }
}

TEST(BallFlight, FloorHitsPushTheBarTowardsTheOtherSideAndCostTheScoreTrialABall) {
    ArenaFixture f;
    ArenaScreen& v = f.versus();
    ArenaFixture::clear_floor(v);
    v.tama[1].Top = 4400;
    v.tama[1].Left = 3000;
    v.state().targetWalker = 0;
    v.MoveBalls();
    EXPECT_EQ(v.state().bar[0], 210);  // player 1's ball at the floor favours player 0

    ArenaScreen& t = f.trial();
    ArenaFixture::clear_floor(t);
    t.tama[0].Top = 4500;
    t.MoveBalls();
    EXPECT_EQ(t.state().ballsLeft, 9);
    EXPECT_EQ(t.state().bar[0], 290);
}

}  // namespace
}  // namespace zor
