// Chain announcements: the sliding "ＨＩＴ！" labels, and the chain that lives while one flies.
#include <charconv>

#include "arena/arena_screen.h"
#include "platform/forms/numbers.h"

namespace zor {

void ArenaScreen::AnnounceChain() {
    const int p = s_.chainPlayer;
    Control& label = Chyo[p];
    if (p == 0) {
        label.Left = -label.Width;
        s_.chainLabelVx[0] = +s_.chainLabelSpeed;
        s_.bar[0] = s_.bar[0] + 2 + s_.chain[0];
    } else {
        label.Left = Width();
        s_.chainLabelVx[p] = -s_.chainLabelSpeed;
        s_.bar[0] = s_.bar[0] - 2 - s_.chain[p];
    }
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, s_.chain[p]).ptr;
    label.Caption.assign(digits, end);
    label.Caption += "ＨＩＴ！";
    tama[p].Top = 1200;
    s_.ballVx[p] = 0;
    if (shared_.Opti[1] == 1) play(MMControl2, "snd.wav");
}

void ArenaScreen::SlideChainLabels() {
    for (int i = 0; i <= 1; ++i) {
        const int32_t sign = i == 0 ? -1 : +1;
        // A label at rest keeps the speed it came to rest with: left alone, the speed would
        // drift by 25 a tick without bound while the screen stays open.
        const bool was_at_rest = sign * s_.chainLabelVx[i] > s_.chainLabelSpeed;
        if (!was_at_rest) s_.chainLabelVx[i] = s_.chainLabelVx[i] + sign * 25;
        const bool at_rest = sign * s_.chainLabelVx[i] > s_.chainLabelSpeed;
        if (at_rest)
            s_.chain[i] = 0;
        else
            Chyo[i].Left = sum_single(Chyo[i].Left, s_.chainLabelVx[i]);
    }
}

}  // namespace zor
