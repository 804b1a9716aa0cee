// The keyboard focus as the player sees it: on every button of every menu screen, at every
// scale, the focus ring lies inside the button's bevel and the caption's glyphs lie inside the
// ring without touching it; a focused list shows a ring of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/forms/twips.h"
#include "platform/sdl/draw/offscreen_canvas.h"
#include "tests/support/front_end_fixture.h"

namespace zor {
namespace {

struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
    bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Box inset(int d) const { return {left + d, top + d, right - d, bottom - d}; }
};

Box pixels_of(const Control& c, int scale) {
    const auto at = [&](double twips) { return static_cast<int>(px_floor(twips, scale)); };
    return {at(c.Left), at(c.Top), at(c.Left + c.Width), at(c.Top + c.Height)};
}

std::vector<uint32_t> drawn(const Form& form, int scale) {
    OffscreenCanvas canvas(static_cast<int>(px_ceil(form.ScaleWidth, scale)),
                           static_cast<int>(px_ceil(form.ScaleHeight, scale)));
    canvas.draw(form, scale);
    return canvas.pixels();
}

class FocusDrawing : public ::testing::Test, public testing::FrontEndFixture {
protected:
    // Every button of the active screen that takes the focus, checked at every scale.
    void check_buttons() {
        Form& form = active();
        for (Control* button : form.controls()) {
            if (button->kind != ControlKind::Button || !button->takes_focus()) continue;
            for (int u = 1; u <= 4; ++u) {
                SCOPED_TRACE(form.name() + "." + button->full_name() + " at scale " +
                             std::to_string(u));
                const int stride = static_cast<int>(px_ceil(form.ScaleWidth, u));
                form.set_focus(button);
                const std::vector<uint32_t> with_caption = drawn(form, u);
                const std::string caption = button->Caption;
                button->Caption.clear();
                const std::vector<uint32_t> bare = drawn(form, u);
                button->Caption = caption;
                const Box rect = pixels_of(*button, u);
                const Box inside_bevel = rect.inset(3 * u);
                const Box inside_ring = rect.inset(4 * u);
                int ring = 0, ink = 0;
                for (int y = rect.top; y < rect.bottom; ++y)
                    for (int x = rect.left; x < rect.right; ++x) {
                        const size_t i = static_cast<size_t>(y) * stride + x;
                        // Within the outer bevel, the only black of a bare button is the ring.
                        const bool ring_pixel =
                            rect.inset(2 * u).holds(x, y) && (bare[i] & 0xFFFFFF) == 0;
                        const bool ink_pixel = with_caption[i] != bare[i];
                        ring += ring_pixel;
                        ink += ink_pixel;
                        if (ring_pixel) {
                            EXPECT_TRUE(inside_bevel.holds(x, y)) << x << "," << y;
                        }
                        if (ink_pixel) {
                            EXPECT_TRUE(inside_ring.holds(x, y)) << x << "," << y;
                            EXPECT_FALSE(ring_pixel) << x << "," << y;
                        }
                    }
                EXPECT_GT(ring, 0);
                EXPECT_GT(ink, 0);
            }
        }
    }
};

TEST_F(FocusDrawing, RingInsideTheBevelAndClearOfTheCaptionOnEveryScreen) {
    start();
    check_buttons();  // title
    click("Command2");
    check_buttons();  // hub
    click("Com(2)");
    check_buttons();  // options
    click("iii(1)");
    click("Com(3)");
    check_buttons();  // high scores
    host.key_down(kKeyF1, 0);
    check_buttons();  // help
}

TEST_F(FocusDrawing, AFocusedListShowsIt) {
    start();
    click("Command2");
    click("Com(3)");
    Control& list = control("Text1");
    ASSERT_TRUE(list.takes_focus());
    for (int u = 1; u <= 4; ++u) {
        SCOPED_TRACE("scale " + std::to_string(u));
        active().set_focus(&control("Command1"));
        const std::vector<uint32_t> elsewhere = drawn(active(), u);
        active().set_focus(&list);
        const std::vector<uint32_t> focused = drawn(active(), u);
        const int stride = static_cast<int>(px_ceil(active().ScaleWidth, u));
        const Box rect = pixels_of(list, u);
        int changed = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) {
                const size_t i = static_cast<size_t>(y) * stride + x;
                changed += focused[i] != elsewhere[i];
            }
        // More than a stray pixel: a ring round the list's inside.
        EXPECT_GT(changed, rect.right - rect.left - 4 * u);
    }
}

}  // namespace
}  // namespace zor
