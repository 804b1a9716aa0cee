// A match from load to end: keys, kept fields, the tune, the scoreboard, the end banner.
#include <gtest/gtest.h>

#include "platform/forms/keys.h"
#include "platform/forms/numbers.h"
#include "tests/support/arena_fixture.h"

namespace zor {
namespace {

using testing::ArenaFixture;

// The starting bar is half the quota by integer division, and the fill is its share of 7095: 100 /
// 200 gives 3547.5, while 401 starts at 200 and fills slightly less than half. The score trial
// ignores the quota of 200 and starts at 300 of 600.
TEST(ArenaLoad, TheBarStartsAtHalfTheFullMark) {
    struct Case {
        bool versus;
        int32_t quota;
        int32_t bar0, bar1;
        float fill;
    };
    const Case cases[] = {{true, 200, 100, 200, 3547.5f},
                          {true, 400, 200, 400, 3547.5f},
                          {true, 600, 300, 600, 3547.5f},
                          {true, 401, 200, 401, single(200.0 / 401.0 * 7095)},
                          {false, 200, 300, 600, 3547.5f}};
    for (const Case& c : cases) {
        ArenaFixture f;
        f.shared.Opti[2] = c.quota;
        ArenaScreen& a = c.versus ? f.versus() : f.trial();
        EXPECT_EQ(a.state().bar, (std::array<int32_t, 2>{c.bar0, c.bar1})) << c.quota;
        EXPECT_EQ(a.Shape3.Width, c.fill) << c.quota;
        EXPECT_FALSE(a.Timer4.Enabled());
        EXPECT_TRUE(a.Timer1.Enabled());
        EXPECT_EQ(a.Timer1.Interval(), 1);
    }
}

TEST(ArenaLoad, CaptionsAndTheLayoutOfEachScreen) {
    ArenaFixture f;
    ArenaScreen& v = f.versus();
    EXPECT_EQ(v.Caption, "対戦モード");
    EXPECT_EQ(v.jou[0].Caption, "1ＰＬＡＹＥＲ\r\n0pts");
    EXPECT_EQ(v.jou[1].Caption, "2ＰＬＡＹＥＲ\r\n0pts");
    EXPECT_EQ(v.NANORI.Caption, "YOU WIN!!");
    EXPECT_EQ(v.NANORI.Top, -1000);
    EXPECT_TRUE(v.tama[1].stretch);
    // Timer2 and YA2 belong to the score trial alone, so a lookup by name on the versus screen
    // must find nothing.
    EXPECT_EQ(v.find_timer("Timer2"), nullptr);
    EXPECT_EQ(v.find_control("YA2"), nullptr);
    f.host.unload(v);
    ArenaScreen& t = f.trial();
    EXPECT_EQ(t.Caption, "一人でこつこつ");
    EXPECT_EQ(t.jou[0].Caption, "1ＰＬＡＹＥＲ 10個\r\n0pts");
    EXPECT_EQ(t.jou.size(), 1);
    EXPECT_EQ(t.NANORI.Caption, "THE END...");
    EXPECT_FALSE(t.tama[0].stretch);  // its 32 x 32 picture at its own size
    EXPECT_EQ(t.tama[0].Width, 480);
    EXPECT_EQ(t.find_control("ya2(0)"), nullptr);
    EXPECT_EQ(t.YA2->Left, 7200);
    EXPECT_EQ(t.Width(), 7290);
    EXPECT_FALSE(t.Timer2->Enabled());
    EXPECT_EQ(t.Timer2->Interval(), 50);
}

// The command slot holds one key and each arrow that counts overwrites it: Left "1", Right "2",
// Down "3". Up is pressed both before and after Down, because Down would hide a wrong write by the
// first one.
TEST(Keys, OnlyTheLastKeyBeforeATickCountsAndUpDoesNothing) {
    ArenaFixture f;
    ArenaScreen& a = f.versus();
    f.host.key_down(kKeyLeft, 0);
    f.host.key_down(kKeyRight, kShiftMask);
    EXPECT_EQ(a.state().command[0], "2");
    f.host.key_down(kKeyUp, 0);
    f.host.key_down(kKeyDown, 0);
    EXPECT_EQ(a.state().command[0], "3");
    f.host.key_down(kKeyUp, 0);
    f.host.key_down(65, 0);
    EXPECT_EQ(a.state().command[0], "3");
}

TEST(Keys, EEndsTheProgramAtOnceAndRecordsNothing) {
    ArenaFixture f;
    ArenaScreen& a = f.versus();
    f.shared.Score[0] = 500;
    // Timer1 off and Timer4 on is the state the end banner leaves the timers in. The 500 points
    // would enter the empty high score table if this way out recorded them.
    a.Timer1.set_Enabled(false);  // during the end banner too
    a.Timer4.set_Enabled(true);
    f.host.key_down(kKeyE, kShiftMask | kCtrlMask);
    EXPECT_TRUE(f.host.ended());
    EXPECT_EQ(f.shared.HighScore[0], 0);
}

// Runs the host's timers until the arena closes; returns the Timer4 runs it saw.
int play_out(ArenaFixture& f, ArenaScreen& a) {
    // Taken while the arena is still loaded, so that later steps can ask the host about it without
    // touching the form.
    const uint64_t serial = a.serial();
    int banner = 0;
    for (int guard = 0; guard < 200000; ++guard) {
        const uint64_t before = a.Timer4.runs();
        f.advance_ms(1);
        // Must come before the counter is read, since the form may be gone; the closing run is
        // therefore added by hand.
        if (!f.host.is_loaded(serial)) return banner + 1;  // its last banner tick closed it
        banner += static_cast<int>(a.Timer4.runs() - before);
    }
    // The arena was still open after 200000 steps of 1 ms; -1 matches no expected count, so the
    // caller's check fails instead of hanging.
    return -1;
}

// The state outlives the form: s is read after the arena has closed and again once the next versus
// match has loaded. The level and the pending key carry over, while speed goes back to 1.
TEST(KeptFields, ASecondMatchStartsFromTheFirstOnesLevelAndPendingKey) {
    ArenaFixture f;
    ArenaScreen& a = f.versus();
    ArenaState& s = a.state();
    s.lv = 6;
    s.bar[0] = 400;  // won on the next tick
    f.advance_ms(16);
    EXPECT_FALSE(a.Timer1.Enabled());
    EXPECT_TRUE(a.Timer4.Enabled());
    f.host.key_down(kKeyLeft, 0);  // during the banner: waits in the slot
    // Five ticks of sliding in, then a hundred at rest. Timer1 is off all that time, so nothing
    // takes the key out of the slot.
    EXPECT_EQ(play_out(f, a), 105);
    EXPECT_EQ(s.command[0], "1");
    EXPECT_EQ(s.bannerTicks, 100);
    ArenaScreen& t = f.trial();  // the other screen does not see it
    t.Timer1_Timer();
    EXPECT_EQ(t.state().ballVx[0], 0);
    f.host.unload(t);
    ArenaScreen& b = f.versus();
    EXPECT_EQ(s.lv, 6);
    EXPECT_EQ(b.level.Caption, "ＬＶ：6");
    EXPECT_EQ(s.speed, 1);
    b.Timer1_Timer();
    // The first tick of the new match consumes the "1" left from the banner and sends the ball
    // left.
    EXPECT_EQ(s.ballVx[0], -100);
    EXPECT_EQ(s.speed, 1);  // 0 points are far from 7 x 2000
}

TEST(KeptFields, ThePilotsTargetOutlivesTheMatchOnItsOwnScreen) {
    ArenaFixture f;
    ArenaScreen& a = f.versus();
    a.state().targetWalker = 5;  // where the last match's pilot aimed
    f.host.unload(a);
    ArenaScreen& t = f.trial();
    // Each screen keeps its own state, so the 5 aimed on the versus screen does not show here.
    EXPECT_EQ(t.state().targetWalker, 0);
    f.host.unload(t);
    EXPECT_EQ(f.versus().state().targetWalker, 5);
}

TEST(Tune, StartsOnTheFirstTickAndAgainAfterItEndsWhileTheOptionIsOn) {
    for (const int midi : {1, 0}) {
        ArenaFixture f;
        f.shared.Opti[0] = midi;
        f.shared.Opti[1] = 0;
        ArenaScreen& a = f.versus();
        // Drops whatever loading the screen queued, so the cues counted next come from the first
        // tick.
        f.media.take_cues();
        f.advance_ms(16);
        const auto first = f.media.take_cues();
        ASSERT_EQ(first.size(), midi ? 1u : 0u);
        if (midi) {
            EXPECT_EQ(first[0].file, "music1.mid");
        }
        std::vector<double> restarts;
        for (int second = 1; second <= 80; ++second) {
            // Put back every second, so that the bar never reaches an end and closes the match
            // before the tune is over.
            a.state().bar = {200, 400};  // the match goes on
            f.advance_ms(1000);
            if (!f.media.take_cues().empty()) restarts.push_back(second);
        }
        // Once, right after the tune's end, and not before.
        ASSERT_EQ(restarts.size(), midi ? 1u : 0u);
        // A restart seen after second 45 and before 60 brackets the tune's length. A second one
        // would need about 90 seconds or more, so the 80 watched can hold only one.
        if (midi) {
            EXPECT_GT(restarts[0], 45);
            EXPECT_LT(restarts[0], 60);
        }
        EXPECT_EQ(a.MMControl1.Mode() == kModePlaying, midi == 1);
    }
}

// The versus screen clamps the bar to 0 and the mark and ends the match at either edge. The score
// trial ends only when the balls run out; a full bar there starts the stage clear on Timer2 and
// drops to 0. Timer1 stops whenever one of the other two starts.
TEST(Scoreboard, TheEndChecksOfEachScreenInTheirOrder) {
    struct Case {
        bool versus;
        int32_t bar0;
        int32_t balls;
        int32_t want_bar0;
        bool want_timer1, want_timer2, want_timer4;
        const char* banner;
    };
    // The versus rows have no balls left and two of them still play on, which shows that ballsLeft
    // counts only on the score trial.
    const Case cases[] = {
        {true, 400, 0, 400, false, false, true, "YOU WIN!!"},  // exactly full wins
        {true, 450, 0, 400, false, false, true, "YOU WIN!!"},  // clamped to the mark
        {true, 0, 0, 0, false, false, true, "YOU LOSE..."},    // exactly empty loses
        {true, -7, 0, 0, false, false, true, "YOU LOSE..."},
        {true, 399, 0, 399, true, false, false, "YOU WIN!!"},  // one short of full
        {true, 1, 0, 1, true, false, false, "YOU WIN!!"},      // one short of empty
        {false, 599, 5, 599, true, false, false, "THE END..."},
        {false, 300, 1, 300, true, false, false, "THE END..."},  // the last ball
        {false, 600, 5, 0, false, true, false, "THE END..."},    // stage clear
        {false, -7, 5, 0, true, false, false, "THE END..."},     // clamped only
        {false, 0, 0, 0, false, false, true, "THE END..."},      // balls run out
        {false, 700, 0, 0, false, true, true, "THE END..."},     // both, as written
    };
    for (const Case& c : cases) {
        ArenaFixture f;
        ArenaScreen& a = c.versus ? f.versus() : f.trial();
        ArenaState& s = a.state();
        s.bar[0] = c.bar0;
        s.ballsLeft = c.balls;
        f.shared.Score = {350, 120};
        s.lv = 4;
        a.UpdateScoreboard();
        const std::string what = (c.versus ? "versus " : "trial ") + std::to_string(c.bar0);
        EXPECT_EQ(s.bar[0], c.want_bar0) << what;
        EXPECT_EQ(a.Timer1.Enabled(), c.want_timer1) << what;
        // The versus screen has no Timer2 to ask.
        if (!c.versus) {
            EXPECT_EQ(a.Timer2->Enabled(), c.want_timer2) << what;
        }
        EXPECT_EQ(a.Timer4.Enabled(), c.want_timer4) << what;
        EXPECT_EQ(a.NANORI.Caption, c.banner) << what;
        EXPECT_EQ(a.level.Caption, "ＬＶ：4");
        const float mark = static_cast<float>(s.bar[1]);
        // The fill follows the corrected bar, not the one put in: 450 of 400 is drawn as 7095, and
        // -7 as 0.
        EXPECT_EQ(a.Shape3.Width, single(c.want_bar0 / static_cast<double>(mark) * 7095)) << what;
        EXPECT_EQ(a.jou[0].Caption,
                  c.versus ? "1ＰＬＡＹＥＲ\r\n350pts"
                           : "1ＰＬＡＹＥＲ " + std::to_string(c.balls) + "個\r\n350pts");
    }
}

TEST(EndBanner, SlidesInRestsAHundredTicksThenRecordsAndReturnsToTheHub) {
    ArenaFixture f;
    f.shared.HighScore = {900, 500, 100, 0, 0, 0};
    ArenaScreen& a = f.versus();
    ArenaState& s = a.state();
    f.shared.Score[0] = 500;
    s.bar[0] = 0;
    a.UpdateScoreboard();
    // The banner starts at -1000 with a speed of 1000 that loses 200 a tick, so its steps are
    // 1000, 800, 600, 400 and 200, and it stops at 2000 on the fifth.
    const float tops[] = {0, 800, 1400, 1800, 2000};
    for (int tick = 1; tick <= 104; ++tick) {
        const uint32_t state_before = f.records.random.state();
        a.Timer4_Timer();
        // The colour is drawn anew on every tick, also while the banner rests.
        EXPECT_NE(f.records.random.state(), state_before);
        EXPECT_EQ(a.NANORI.Top, tick <= 5 ? tops[tick - 1] : 2000) << tick;
        EXPECT_EQ(s.bannerVy, tick < 5 ? 1000 - 200 * tick : 0) << tick;
        EXPECT_EQ(s.bannerTicks, tick <= 5 ? 0 : tick - 5) << tick;
    }
    // After 104 ticks bannerTicks is 99, one short of the hundred that closes the arena.
    EXPECT_EQ(f.host.active_form(), &a);
    EXPECT_EQ(testing::StandInHub::loads, 0);
    a.Timer4_Timer();  // the 105th
    EXPECT_EQ(f.host.active_form()->name(), "Form2");
    EXPECT_EQ(f.host.find_loaded("Form4"), nullptr);
    // The new 500 goes in at index 1 and pushes the older 500 and the 100 down; the last 0 drops
    // off. The scores alone cannot tell the two apart, so the dates below do.
    EXPECT_EQ(f.shared.HighScore, (std::array<int32_t, 6>{900, 500, 500, 100, 0, 0}));
    EXPECT_EQ(f.shared.HighScoreWhen[1], "2026/12/20 9:05:07");  // a tie goes above
    EXPECT_EQ(f.shared.HighScoreWhen[2], "");
}

// Pinned for the fixture's seed: red, green and blue from the next three draws.
TEST(EndBanner, TheColourComesFromThreeDraws) {
    ArenaFixture f;
    ArenaScreen& a = f.versus();
    // A copy, so drawing from it leaves the arena's own generator where it was. Equal states at
    // the end show that the tick took three draws, no more and no fewer.
    RandomSource three_on = f.records.random;
    for (int i = 0; i < 3; ++i) three_on.next();
    a.Timer4_Timer();
    EXPECT_EQ(a.NANORI.ForeColor, RGB(12, 233, 197));
    EXPECT_EQ(f.records.random.state(), three_on.state());
}

TEST(EndBanner, AChainLabelInFlightFinishesBehindIt) {
    ArenaFixture f;
    ArenaScreen& a = f.versus();
    ArenaState& s = a.state();
    s.chainPlayer = 0;
    s.chain[0] = 5;
    // A chain of 5 moves the bar by 5 + 2. The next line overwrites that with the full mark, so
    // the coming tick ends the match.
    a.AnnounceChain();  // 200 + 7
    s.bar[0] = 400;
    f.advance_ms(16);
    EXPECT_TRUE(a.Timer4.Enabled());
    // Read once the match is over, so any later movement of the label does not depend on the game
    // tick.
    const float before = a.Chyo[0].Left;
    f.advance_ms(500);
    EXPECT_NE(a.Chyo[0].Left, before);
}

}  // namespace
}  // namespace zor
