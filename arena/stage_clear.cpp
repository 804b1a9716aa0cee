// The score trial's stage clear: a red fan, the walkers' five frames, the fly-off, the bonus.
#include "arena/arena_screen.h"
#include "media/sprite_bank.h"
#include "platform/forms/numbers.h"

namespace zor {

void ArenaScreen::Timer2_Timer() {
    if (s_.clearStep >= 16) {
        Timer2->set_Interval(1);
        s_.clearStep = s_.clearStep + 1;
        for (int i = 0; i <= 5; ++i)
            hit[i].Left = sum_single(hit[i].Left, s_.walkerDir[i] * (s_.clearStep - 16) * 100);
        if (s_.clearStep == 30) stage_clear_end();
    } else if (s_.clearStep == 10) {
        stage_clear_opening();
    } else {
        s_.clearStep = s_.clearStep + 1;
        for (int i = 0; i <= 5; ++i) hit[i].picture = bank_.kao(s_.clearStep);
    }
}

void ArenaScreen::stage_clear_opening() {
    const float w = Width();
    int16_t red = 50;
    if (shared_.Opti[1] == 1) play(MMControl2, "boo.wav");
    // The step is computed once and the loop counter is a single, as the fan's pair count
    // depends on where the repeated step lands.
    const float step = single(-(w / 2.0) / 200.0);
    for (float x = single(w / 2.0); x >= 0; x = sum_single(x, step)) {
        red = static_cast<int16_t>(red + 1);
        const Color colour = RGB(red, 0, 0);
        Line(x, 4800, sum_single(x, 700), 4400, colour);
        const float mirrored = sum_single(w, -double{x});
        Line(mirrored, 4800, sum_single(mirrored, -700), 4400, colour);
    }
    s_.clearStep = 11;
}

void ArenaScreen::stage_clear_end() {
    Timer2->set_Interval(100);
    Timer2->set_Enabled(false);
    Timer1.set_Enabled(true);
    s_.clearStep = 10;
    Cls();
    s_.bar[1] = round_half_even(s_.bar[1] * 1.1);
    s_.chain[0] = s_.chain[0] + 6;
    s_.chainPlayer = 0;
    shared_.Score[0] = shared_.Score[0] + s_.chain[0] * 10;
    AnnounceChain();
}

}  // namespace zor
