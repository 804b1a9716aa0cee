// The computer pilot: one nudge per tick towards the walker nearest the ball.
#include <cmath>

#include "arena/arena_screen.h"
#include "platform/forms/numbers.h"

namespace zor {

void ArenaScreen::PilotBall() {
    const int p = s_.pilotPlayer;
    const Control& ball = tama[p];
    float best = 9999;
    for (int j = 0; j <= 5; ++j) {
        const Control& walker = hit[j];
        const float d =
            single(std::fabs((ball.Width / 2.0 + ball.Left) - (walker.Width / 2.0 + walker.Left)));
        if (best > d) {
            s_.targetWalker = j;
            best = d;
        }
    }
    const Control& target = hit[s_.targetWalker];
    marker(p).Left = sum_single(target.Left, 120);
    // Left edges, not centres: on the score trial the ball lines up 67.5 twips off centre.
    if (ball.Left > target.Left) s_.command[p] = "1";
    if (ball.Left < target.Left) s_.command[p] = "2";
}

}  // namespace zor
