// The scoreboard with the checks that end a match or start a stage clear, and the end banner.
#include <charconv>

#include "arena/arena_screen.h"
#include "module1/screen_names.h"
#include "platform/forms/host.h"
#include "platform/forms/numbers.h"
#include "records/high_scores.h"

namespace zor {
namespace {

// Appends in place, so a caption rewritten every tick keeps its buffer.
void append_number(std::string& text, int32_t n) {
    // The longest int32_t, -2147483648, takes 11 characters, so the conversion always fits.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    text.append(digits, end);
}

}  // namespace

void ArenaScreen::UpdateScoreboard() {
    // Captions first: the tick that loses the last ball already shows 0 balls.
    for (int i = 0; i < traits_.players; ++i) {
        std::string& caption = jou[i].Caption;
        caption.clear();
        append_number(caption, i + 1);
        if (traits_.versus) {
            caption += "ＰＬＡＹＥＲ";
        } else {
            caption += "ＰＬＡＹＥＲ ";
            append_number(caption, s_.ballsLeft);
            caption += "個";
        }
        caption += shared_.NewLine;
        append_number(caption, shared_.Score[i]);
        caption += "pts";
    }
    auto update_level = [this] {
        level.Caption = "ＬＶ：";
        append_number(level.Caption, s_.lv);
    };
    // Divided as doubles, since whole numbers would give 0 until the bar is full: 150 of 600 fills
    // a quarter of Shape2.
    auto update_fill = [this] {
        Shape3.Width =
            single(static_cast<double>(s_.bar[0]) / static_cast<double>(s_.bar[1]) * Shape2.Width);
    };
    if (traits_.versus) {
        // Both ends clamp the bar before the fill is drawn, so the fill stays within Shape2.
        // Swapping Timer1 for Timer4 stops the frame ticks and starts the banner.
        if (s_.bar[0] >= s_.bar[1]) {
            NANORI.Caption = "YOU WIN!!";
            s_.bar[0] = s_.bar[1];
            Timer1.set_Enabled(false);
            Timer4.set_Enabled(true);
        }
        if (s_.bar[0] <= 0) {
            NANORI.Caption = "YOU LOSE...";
            s_.bar[0] = 0;
            Timer1.set_Enabled(false);
            Timer4.set_Enabled(true);
        }
        update_level();
        update_fill();
    } else {
        // A full bar is a stage clear here, not the end. Step 10 makes Timer2_Timer begin with its
        // opening, and Timer1 stays off until stage_clear_end turns it on again.
        if (s_.bar[0] >= s_.bar[1]) {
            s_.bar[0] = 0;
            Timer1.set_Enabled(false);
            Timer2->set_Enabled(true);
            s_.clearStep = 10;
        }
        if (s_.bar[0] <= 0) s_.bar[0] = 0;
        update_fill();
        if (s_.ballsLeft <= 0) {
            Timer1.set_Enabled(false);
            Timer4.set_Enabled(true);
        }
        update_level();
    }
}

void ArenaScreen::Timer4_Timer() {
    // Drawn into named values because C++ leaves the order of evaluating arguments open; this way
    // a given seed repeats the same colours.
    const float r = random_.next();
    const float g = random_.next();
    const float b = random_.next();
    NANORI.ForeColor =
        RGB(round_half_even(r * 255.0), round_half_even(g * 255.0), round_half_even(b * 255.0));
    NANORI.Top = sum_single(NANORI.Top, s_.bannerVy);
    // The test is for exactly 0, so the speed has to start at 0 or a positive multiple of 200:
    // from 600 the banner moves 600, 400 and 200, then rests.
    if (s_.bannerVy != 0) {
        s_.bannerVy = s_.bannerVy - 200;
        s_.bannerTicks = 0;
        return;
    }
    s_.bannerTicks = s_.bannerTicks + 1;
    // Counts only ticks at rest, as each moving tick sets the count back to 0.
    if (s_.bannerTicks == 100) {
        RecordHighScore(shared_, host().services().now());
        Host& h = host();
        h.unload(*this);  // this screen stays alive until the handler returns
        h.show(kModeSelectScreen);
    }
}

}  // namespace zor
