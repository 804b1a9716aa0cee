// Ball flight and stomps: the first step of every frame tick.
#include "arena/arena_screen.h"
#include "media/sprite_bank.h"
#include "platform/forms/numbers.h"

namespace zor {

void ArenaScreen::MoveBalls() {
    for (int p = 0; p < traits_.players; ++p) {
        Control& ball = tama[p];
        // Rebuilt from the speed on every tick, so a "3" push lasts one tick only, while ballVx
        // carries over. Speed 15 gives 230.
        s_.ballVy[p] = s_.speed * 10 + 80;
        if (shared_.WatchMode == 1 || (traits_.versus && p == 1)) {
            // PilotBall takes its player from this field, so it is set first. Its nudge lands in
            // command and is applied just below, in the same tick.
            s_.pilotPlayer = p;
            PilotBall();
        }
        const std::string& command = s_.command[p];
        if (command == "1") {
            s_.ballVx[p] = s_.ballVx[p] - 100;
            ball.picture = bank_.tam(0);
        } else if (command == "2") {
            s_.ballVx[p] = s_.ballVx[p] + 100;
            ball.picture = bank_.tam(2);
        } else if (command == "3") {
            s_.ballVy[p] = s_.ballVy[p] + 100;
            shared_.Score[p] = shared_.Score[p] + 1;
            ball.picture = bank_.tam(1);
        }
        ball.Left = sum_single(ball.Left, s_.ballVx[p]);
        ball.Top = sum_single(ball.Top, s_.ballVy[p]);

        if (ball.Left < 0) {
            ball.Left = 0;
            // The bounce turns the ball round at half speed: -100 becomes 50, and 25 becomes -12,
            // as -12.5 rounds to even.
            s_.ballVx[p] = round_half_even(-s_.ballVx[p] / 2.0);
        }
        const float right = sum_single(Width(), -double{ball.Width});
        if (ball.Left >= right) {
            ball.Left = right;
            s_.ballVx[p] = round_half_even(-s_.ballVx[p] / 2.0);
        }
        if (sum_single(ball.Height, ball.Top) >= 5000) {
            ball.Top = 1200;
            s_.ballVx[p] = 0;
            // A miss moves the bar against the player who made it: -10 for player 0, +10 for
            // player 1.
            s_.bar[0] = s_.bar[0] + 10 * (2 * p - 1);
            s_.chain[p] = 0;
            if (!traits_.versus) s_.ballsLeft = s_.ballsLeft - 1;
        }

        int stomps = 0;
        for (int w = 0; w <= 5; ++w) {
            const Control& walker = hit[w];
            const float bottom = sum_single(ball.Height, ball.Top);
            const float centre = sum_single(walker.Width / 2.0, walker.Left);
            const float right_edge = sum_single(ball.Width, ball.Left);
            // A hit needs the walker's centre within the ball's width. Steps 8 to 11 are already
            // crushed, so no walker scores twice, and player 0 is served first when both balls
            // reach one.
            if (bottom >= walker.Top && centre >= ball.Left && centre <= right_edge &&
                s_.walkerStep[w] <= 3) {
                s_.walkerStep[w] = 8;
                shared_.Score[p] = shared_.Score[p] + 100 + s_.speed * 5;
                s_.chain[p] = s_.chain[p] + 1;
                ++stomps;
            }
        }
        // Several walkers crushed in one tick share one announcement and one bonus: a chain going
        // from 3 to 5 adds 50. AnnounceChain reads chainPlayer and sends the ball back up.
        if (stomps > 0) {
            s_.chainPlayer = p;
            shared_.Score[p] = s_.chain[p] * 10 + shared_.Score[p];
            AnnounceChain();
        }
        // PilotBall writes nothing when the left edges agree, so an old command would otherwise be
        // repeated.
        s_.command[p].clear();
    }

    if (shared_.Score[0] + shared_.Score[1] >= s_.lv * 2000) {
        s_.speed = s_.speed + 1;
        s_.lv = s_.lv + 1;
    }
    if (s_.speed >= traits_.speed_limit) s_.speed = traits_.speed_fallback;
}

}  // namespace zor
