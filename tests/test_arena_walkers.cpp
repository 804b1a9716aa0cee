// The walkers: setup, walking, respawns at the edges, the crushed frames.
#include <gtest/gtest.h>

#include "platform/forms/numbers.h"
#include "tests/support/arena_fixture.h"

namespace zor {
namespace {

using testing::ArenaFixture;

// The draws a load and a first tick make after seeding: 101 thrown away and one direction
// per walker at the load, then a place and a direction per walker.
RandomSource after_draws(uint64_t seed, int draws) {
    RandomSource r;
    r.seed(seed);
    for (int i = 0; i < draws; ++i) r.next();
    return r;
}

// Pinned for the fixture's seed; the two screens differ in their width alone.
TEST(Walkers, TheFirstTickRespawnsEveryParkedWalkerWithTwoDrawsEach) {
    const std::array<int32_t, 6> at_load = {1, -1, -1, -1, 1, 1};
    const std::array<int32_t, 6> after_tick = {1, -1, 1, -1, -1, -1};
    const std::array<float, 6> versus_lefts = {345.794159f, 5625.19238f, 2458.10571f,
                                               1606.78516f, 6379.5376f,  4833.54443f};
    const std::array<float, 6> trial_lefts = {346.507141f, 5636.79053f, 2463.17407f,
                                              1610.09814f, 6392.69092f, 4843.51074f};
    for (const bool versus : {true, false}) {
        ArenaFixture f;
        ArenaScreen& a = versus ? f.versus() : f.trial();
        ArenaState& s = a.state();
        const std::array<int32_t, 6> dirs = at_load;
        EXPECT_EQ(s.walkerDir, at_load);
        EXPECT_EQ(f.records.random.state(), after_draws(f.seed, 101 + 6).state());
        for (int k = 0; k <= 5; ++k) EXPECT_EQ(a.hit[k].Left, -9990);
        a.Timer1_Timer();
        const float w = a.Width();
        EXPECT_EQ(w, versus ? 7275 : 7290);
        for (int k = 0; k <= 5; ++k) {
            const float left = (versus ? versus_lefts : trial_lefts)[k];
            EXPECT_EQ(a.hit[k].Left, left) << k;
            EXPECT_GE(left, 0);
            EXPECT_LT(left, w);
            EXPECT_EQ(s.walkerDir[k], after_tick[k]) << k;
            EXPECT_EQ(s.walkerStep[k], 1);
            // Still the frame of the setup's direction for this one tick.
            EXPECT_EQ(a.hit[k].picture->name, dirs[k] < 0 ? "kao(1)" : "kao(5)") << k;
            EXPECT_EQ(a.hit[k].Width, versus ? 600 : 615);
            EXPECT_EQ(a.hit[k].Height, versus ? 795 : 855);
            EXPECT_EQ(a.hit[k].Top, 4200);
        }
        // No other draw was made.
        EXPECT_EQ(f.records.random.state(), after_draws(f.seed, 101 + 6 + 12).state());
    }
}

TEST(Walkers, EdgesAreStrictAndTheStepGrowsWithTheSpeed) {
    struct Case {
        float left;  // after the move
        bool respawns;
    };
    ArenaFixture probe;
    const float w = probe.versus().Width();
    const Case cases[] = {{-500, false}, {-500.5f, true}, {w, false}, {w + 0.5f, true}};
    for (const Case& c : cases) {
        for (const int32_t dir : {-1, +1}) {
            ArenaFixture f;
            ArenaScreen& a = f.versus();
            ArenaState& s = a.state();
            s.speed = 10;
            for (int k = 0; k <= 5; ++k) {
                s.walkerDir[k] = dir;
                s.walkerStep[k] = 2;
                a.hit[k].Left = c.left - dir * 300;  // 30 x speed 10
            }
            const uint32_t before = f.records.random.state();
            a.MoveWalkers();
            EXPECT_EQ(f.records.random.state() != before, c.respawns) << c.left;
            if (!c.respawns) {
                EXPECT_EQ(a.hit[0].Left, c.left);
            }
            EXPECT_EQ(s.walkerStep[0], 3);
            EXPECT_EQ(a.hit[0].picture->name, dir < 0 ? "kao(3)" : "kao(7)");
        }
    }
}

TEST(Walkers, AStompedWalkerSlidesThroughItsFourFramesAndIsParked) {
    ArenaFixture f;
    ArenaScreen& a = f.versus();
    ArenaState& s = a.state();
    s.speed = 2;
    for (int k = 0; k <= 5; ++k) {
        s.walkerDir[k] = -1;
        a.hit[k].Left = 3000;
    }
    s.walkerStep[2] = 8;  // as the stomp test leaves it
    s.walkerDir[2] = +1;
    a.hit[2].Left = 7200;  // crosses the right edge while crushed, without a respawn
    struct Row {
        const char* picture;
        int32_t step_after;
        float left_after;
    };
    const Row rows[] = {
        {"kao(8)", 9, 7260}, {"kao(9)", 10, 7320}, {"kao(10)", 11, 7380}, {"kao(11)", 0, -9990}};
    for (const Row& r : rows) {
        a.MoveWalkers();
        EXPECT_EQ(a.hit[2].picture->name, r.picture);
        EXPECT_EQ(s.walkerStep[2], r.step_after);
        EXPECT_EQ(a.hit[2].Left, r.left_after);
    }
    a.MoveWalkers();  // parked: walks out of sight and respawns, in the old direction's frame
    EXPECT_EQ(a.hit[2].picture->name, "kao(5)");
    EXPECT_EQ(s.walkerStep[2], 1);
    EXPECT_GE(a.hit[2].Left, 0);
}

TEST(Walkers, ALoadStartsEveryWalkerAfreshWhateverTheLastMatchLeft) {
    ArenaFixture f;
    ArenaScreen& a = f.versus();
    a.state().walkerStep = {9, 10, 11, 1, 2, 3};
    f.host.unload(a);
    ArenaScreen& b = f.versus();
    for (int k = 0; k <= 5; ++k) {
        EXPECT_EQ(b.state().walkerStep[k], 0);
        EXPECT_EQ(b.hit[k].Left, -9990);
        EXPECT_EQ(b.hit[k].picture->name, "hit");  // the layout's picture, never on screen
    }
}

}  // namespace
}  // namespace zor
