// The keyboard focus as the player sees it: on every button of every menu screen, at every
// scale, the focus ring lies inside the button's bevel and the caption's glyphs lie inside the
// ring without touching it; a focused list shows a ring of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "module1/screen_names.h"
#include "platform/forms/core_step.h"
#include "platform/forms/keys.h"
#include "platform/forms/twips.h"
#include "platform/sdl/draw/offscreen_canvas.h"
#include "tests/support/front_end_fixture.h"
#include "tests/support/sdl/frame_capture.h"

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
                // Within the outer bevel, the only black of a bare button is the ring; with
                // the caption, the part of it that is still drawn (it breaks round glyphs that
                // come too close).
                const auto bare_ring_at = [&](int x, int y) {
                    const size_t i = static_cast<size_t>(y) * stride + x;
                    return rect.inset(2 * u).holds(x, y) && (bare[i] & 0xFFFFFF) == 0;
                };
                const auto ring_at = [&](int x, int y) {
                    const size_t i = static_cast<size_t>(y) * stride + x;
                    return bare_ring_at(x, y) && (with_caption[i] & 0xFFFFFF) == 0;
                };
                int ring = 0, ink = 0;
                for (int y = rect.top; y < rect.bottom; ++y)
                    for (int x = rect.left; x < rect.right; ++x) {
                        const size_t i = static_cast<size_t>(y) * stride + x;
                        const bool ring_pixel = ring_at(x, y);
                        const bool ink_pixel = with_caption[i] != bare[i] && !bare_ring_at(x, y);
                        ring += ring_pixel;
                        ink += ink_pixel;
                        if (ring_pixel) {
                            EXPECT_TRUE(inside_bevel.holds(x, y)) << x << "," << y;
                        }
                        if (!ink_pixel) continue;
                        EXPECT_TRUE(inside_ring.holds(x, y)) << x << "," << y;
                        // A clear pixel between them, on every side.
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) {
                                EXPECT_FALSE(ring_at(x + dx, y + dy))
                                    << x << "," << y << " touches the ring at " << x + dx << ","
                                    << y + dy;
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
    host.key_down(kKeyF2, 0);
    ASSERT_EQ(active().name(), kPortSettingsScreen);
    check_buttons();
}

// A glyph's edge that shows: a pixel at least an eighth covered.
bool visibly_apart(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > 24 || d < -24) return true;
    }
    return false;
}

// An option button's or a check box's ring goes round its caption, a clear pixel away from
// every glyph.
TEST_F(FocusDrawing, AChoiceRingGoesRoundItsCaptionClearOfIt) {
    start();
    click("Command2");
    click("Com(2)");
    Form& form = active();
    for (const char* name : {"opt1(0)", "opt1(1)", "opt1(2)", "OPT3", "OPT4"}) {
        Control& choice = control(name);
        for (int u = 1; u <= 4; ++u) {
            SCOPED_TRACE(std::string(name) + " at scale " + std::to_string(u));
            const int stride = static_cast<int>(px_ceil(form.ScaleWidth, u));
            form.set_focus(&control("iii(0)"));
            const std::vector<uint32_t> plain = drawn(form, u);
            const std::string caption = choice.Caption;
            choice.Caption.clear();
            const std::vector<uint32_t> bare = drawn(form, u);
            choice.Caption = caption;
            form.set_focus(&choice);
            const std::vector<uint32_t> focused = drawn(form, u);
            const Box rect = pixels_of(choice, u);
            const auto at = [&](int x, int y) { return static_cast<size_t>(y) * stride + x; };
            int ring = 0;
            // The button the focus left loses its ring: only the choice's own place is read.
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x) {
                    if (focused[at(x, y)] == plain[at(x, y)]) continue;
                    ++ring;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if (!rect.holds(nx, ny)) continue;
                            EXPECT_FALSE(visibly_apart(plain[at(nx, ny)], bare[at(nx, ny)]))
                                << "glyph beside the ring at " << nx << "," << ny;
                        }
                }
            EXPECT_GT(ring, 4 * (rect.bottom - rect.top) / 3);
        }
    }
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

// The dots of a ring's top side, where a button at scale 1 draws it: three pixels in.
int ring_dots(const std::vector<uint32_t>& frame, int stride, const Box& button) {
    int dots = 0;
    for (int x = button.left + 3; x < button.right - 3; ++x)
        dots += (frame[static_cast<size_t>(button.top + 3) * stride + x] & 0xFFFFFF) == 0;
    return dots;
}

// While a box waits only its focused button shows a ring; the screen's comes back after.
TEST(FocusWithABox, OnlyTheWaitingBoxShowsAFocusRing) {
    testing::FrontEndFixture f;
    constexpr int kW = 480, kH = 349;
    testing::FrameCapture capture(kW, kH);
    MessageBoxButtonPlaces box{};
    StepSettings settings;
    settings.pacing = Pacing::Virtual;
    settings.box_buttons = [&](const MessageBoxRequest& request, int w, int h) {
        box = capture.lay_out_box(request, w, h);
        return box;
    };
    CoreStep desk(f.host, settings);
    desk.start("Form1");
    f.click("Command2");
    f.click("Com(3)");
    const auto frame = [&] {
        desk.result();
        capture.present(desk, desk.active_form(), true);
        return capture.pixels();
    };
    const Box ok = pixels_of(f.control("Command1"), 1);  // ＯＫ, focused as the screen opens
    ASSERT_EQ(f.active().focused(), &f.control("Command1"));
    EXPECT_GT(ring_dots(frame(), kW, ok), 10);

    f.click("Command2");  // ハイスコア抹消 asks first
    const std::vector<uint32_t> asking = frame();
    ASSERT_NE(desk.message_box(), nullptr);
    EXPECT_EQ(ring_dots(asking, kW, ok), 0);
    const PixelRect& focused = box.buttons[desk.message_box()->focused()];
    EXPECT_GT(
        ring_dots(asking, kW, {focused.x, focused.y, focused.x + focused.w, focused.y + focused.h}),
        10);

    desk.step(StepEvent::key_down(kKeyEscape), 0);
    ASSERT_EQ(desk.message_box(), nullptr);
    EXPECT_GT(ring_dots(frame(), kW, ok), 10);
}

}  // namespace
}  // namespace zor
