// The six walkers: their setup at each load and their step on every frame tick.
#include "arena/arena_screen.h"
#include "media/sprite_bank.h"
#include "platform/forms/numbers.h"

namespace zor {

int32_t ArenaScreen::random_direction() {
    return static_cast<int32_t>(2 * Fix(2.0 * random_.next()) - 1);
}

void ArenaScreen::start_walker(int k) {
    s_.walkerDir[k] = random_direction();
    hit[k].Left = -9990;
    s_.walkerStep[k] = 0;
}

void ArenaScreen::MoveWalkers() {
    for (int i = 0; i <= 5; ++i) {
        Control& walker = hit[i];
        const int32_t stride = s_.walkerDir[i] * 30 * s_.speed;
        if (s_.walkerStep[i] < 8) {
            walker.Left = sum_single(walker.Left, stride);
            s_.walkerStep[i] = s_.walkerStep[i] + 1;
            if (s_.walkerStep[i] > 3) s_.walkerStep[i] = 0;
            walker.picture = bank_.kao((s_.walkerDir[i] + 1) * 2 + s_.walkerStep[i]);
            const float w = Width();
            if (walker.Left < -500 || walker.Left > w) {
                // Reappears somewhere new, still showing the frame of its old direction.
                walker.Left = single(double{random_.next()} * w);
                s_.walkerDir[i] = random_direction();
            }
        } else {
            walker.Left = sum_single(walker.Left, stride);
            walker.picture = bank_.kao(s_.walkerStep[i]);
            s_.walkerStep[i] = s_.walkerStep[i] + 1;
            if (s_.walkerStep[i] > 11) {
                s_.walkerStep[i] = 0;
                walker.Left = -9990;
            }
        }
    }
}

}  // namespace zor
