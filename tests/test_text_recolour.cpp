// A blended text keeps its texture when its colour changes, recoloured; the pixels must be those of
// text rendered in its own colour, exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/twips.h"
#include "platform/sdl/draw/offscreen_canvas.h"
#include "tests/support/fixtures.h"

namespace zor {
namespace {

// A gradient under the text, so every blend of glyph edge and background is a different sum.
PictureRef gradient() {
    std::vector<uint32_t> argb(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            argb[static_cast<size_t>(y) * 64 + x] =
                0xFF000000u | static_cast<uint32_t>(x * 4) << 16 |
                static_cast<uint32_t>(y * 4) << 8 | static_cast<uint32_t>(255 - x * 2);
    return make_picture("gradient", 64, 64, std::move(argb));
}

struct Banners : Form {
    explicit Banners(Host& host)
        : Form(host, "Banners"),
          under(*this, ControlKind::Picture, "Image1"),
          big(*this, ControlKind::Label, "NANORI"),
          small(*this, ControlKind::Label, "Label1"),
          greyed(*this, ControlKind::Label, "Label2") {
        ScaleWidth = 4500;
        ScaleHeight = 2400;
        BackColor = RGB(0, 128, 128);
        under.picture = gradient();
        under.stretch = true;
        under.Width = 4500;
        under.Height = 1200;
        for (Control* c : {&big, &small, &greyed}) {
            c->transparent = true;
            c->Width = 4455;
        }
        big.Caption = "YOU WIN!!";
        big.font = {"ＤＦ特太ゴシック体", 36};
        big.Height = 855;
        big.alignment = Alignment::Center;
        small.Caption = "ＨＩＴ！ 1234 スコア\r\nゾルバトン";
        small.font = {"ＭＳ Ｐゴシック", 11.25, false, true};
        small.Top = 900;
        small.Height = 600;
        greyed.Caption = "観戦モード";
        greyed.Enabled = false;
        greyed.Top = 1560;
        greyed.Height = 400;
    }
    Control under, big, small, greyed;
};

TEST(TextRecolour, ARecolouredTextHasThePixelsOfTextRenderedInItsColour) {
    testing::HostFixture fx;
    Banners form(fx.host);
    const Color colours[] = {RGB(128, 0, 0),   RGB(255, 255, 255), RGB(0, 0, 0),
                             RGB(1, 2, 3),     RGB(254, 128, 7),   RGB(255, 192, 192),
                             RGB(17, 200, 99), RGB(90, 90, 250)};
    for (int scale = 1; scale <= 4; ++scale) {
        const int w = static_cast<int>(px_ceil(form.ScaleWidth, scale));
        const int h = static_cast<int>(px_ceil(form.ScaleHeight, scale));
        // One recolouring canvas through every colour in turn, as the end banner goes.
        OffscreenCanvas recoloured(w, h, true);
        for (Color colour : colours) {
            SCOPED_TRACE("scale " + std::to_string(scale) + " colour " + std::to_string(colour));
            form.big.ForeColor = colour;
            form.small.ForeColor = colour;
            OffscreenCanvas in_colour(w, h, false);
            in_colour.draw(form, scale);
            recoloured.draw(form, scale);
            const std::vector<uint32_t> a = recoloured.pixels(), b = in_colour.pixels();
            ASSERT_EQ(a.size(), b.size());
            size_t differing = 0;
            for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
            EXPECT_EQ(differing, 0u);
        }
    }
}

// The end banner's colour changes every 50 ms: the texts stay one texture each.
TEST(TextRecolour, ACaptionWhoseColourChangesKeepsOneTexture) {
    testing::HostFixture fx;
    Banners form(fx.host);
    OffscreenCanvas canvas(static_cast<int>(px_ceil(form.ScaleWidth, 4)),
                           static_cast<int>(px_ceil(form.ScaleHeight, 4)));
    canvas.draw(form, 4);
    const size_t first = canvas.text_cache_bytes();
    ASSERT_GT(first, 0u);
    for (int i = 0; i < 80; ++i) {
        form.big.ForeColor = RGB(i * 3, 255 - i, i);
        canvas.draw(form, 4);
    }
    EXPECT_EQ(canvas.text_cache_bytes(), first);
}

// Both sides' chain captions can read the same in their two colours at once: each keeps a
// texture of its colour, whether the frame draws both or only the one that moved.
TEST(TextRecolour, OneCaptionInTwoColoursAtOnceIsNotRecolouredBackAndForth) {
    testing::HostFixture fx;
    Banners form(fx.host);
    form.small.Caption = form.big.Caption;
    form.small.font = form.big.font;
    form.small.alignment = form.big.alignment;
    form.small.Height = form.big.Height;
    form.big.ForeColor = RGB(0, 128, 0);
    form.small.ForeColor = RGB(128, 0, 0);
    const int w = static_cast<int>(px_ceil(form.ScaleWidth, 2));
    const int h = static_cast<int>(px_ceil(form.ScaleHeight, 2));
    OffscreenCanvas canvas(w, h);
    for (int i = 0; i < 10; ++i) {
        if (i % 2)
            canvas.draw(form, 2);
        else {
            form.small.Left += 15;
            canvas.draw_changes(form, 2);
        }
    }
    EXPECT_EQ(canvas.text_recolours(), 0u);
    OffscreenCanvas fresh(w, h);
    fresh.draw(form, 2);
    EXPECT_EQ(canvas.pixels(), fresh.pixels());
}

// A new caption every frame (a score counting up) stays within the bound, and the newest
// still draws as a fresh canvas draws it.
TEST(TextRecolour, NewCaptionsStayWithinTheBound) {
    testing::HostFixture fx;
    Banners form(fx.host);
    form.big.font.size = 72;
    const int w = static_cast<int>(px_ceil(form.ScaleWidth, 4));
    const int h = static_cast<int>(px_ceil(form.ScaleHeight, 4));
    OffscreenCanvas canvas(w, h);
    size_t peak = 0;
    for (int i = 0; i < 400; ++i) {
        // Three lines each, so that the kept coverage reaches the bound within the frames a
        // caption is kept for.
        const std::string score = std::to_string(1000000 + i * 7919) + "点";
        form.big.Caption = score + "\r\n" + score + "\r\n" + score;
        form.big.ForeColor = RGB(i % 256, 100, 255 - i % 256);
        canvas.draw(form, 4);
        peak = std::max(peak, canvas.text_cache_bytes());
    }
    EXPECT_LE(peak, OffscreenCanvas::text_cache_bound());
    EXPECT_GT(peak, OffscreenCanvas::text_cache_bound() / 2);  // the bound was reached
    OffscreenCanvas fresh(w, h);
    fresh.draw(form, 4);
    EXPECT_EQ(canvas.pixels(), fresh.pixels());
}

// Another screen drawn whole keeps only its own texts, so a hub returned to from a match does
// not hold the match's captions as well; what shows is as a fresh canvas draws it.
TEST(TextRecolour, AnotherScreenKeepsOnlyItsOwnTexts) {
    testing::HostFixture fx;
    Banners match(fx.host), hub(fx.host);
    hub.big.Caption = "ＧＡＭＥ　ＭＯＤＥ";
    hub.small.Caption = "コンピュータ対戦モード";
    const int w = static_cast<int>(px_ceil(match.ScaleWidth, 4));
    const int h = static_cast<int>(px_ceil(match.ScaleHeight, 4));
    OffscreenCanvas canvas(w, h), fresh(w, h);
    for (int i = 0; i < 20; ++i) {
        match.small.Caption = "ＨＩＴ！ " + std::to_string(100 * i) + " スコア";
        canvas.draw(match, 4);
    }
    canvas.draw(hub, 4);
    fresh.draw(hub, 4);
    EXPECT_EQ(canvas.text_cache_bytes(), fresh.text_cache_bytes());
    EXPECT_EQ(canvas.pixels(), fresh.pixels());
    canvas.draw(match, 4);  // and back: the match's texts rendered again, the same pixels
    OffscreenCanvas again(w, h);
    again.draw(match, 4);
    EXPECT_EQ(canvas.pixels(), again.pixels());
}

// On the software renderer texts are coloured as they are copied straight into the window's
// surface; through the renderer they are textures. Both show the same pixels, whole and in
// changed parts that cut a text, blended, greyed and over a solid background, in one colour after
// another.
TEST(TextRecolour, TextDrawnStraightIsTextDrawnThroughTextures) {
    testing::HostFixture fx;
    Banners form(fx.host);
    form.small.transparent = false;  // composed onto its own background
    form.small.BackColor = RGB(200, 220, 240);
    form.under.Width = 900;  // moving across the banner, so a changed part cuts its text
    const Color colours[] = {RGB(128, 0, 0), RGB(1, 2, 3), RGB(254, 128, 7)};
    for (bool in_window : {false, true})
        for (int scale : {1, 3}) {
            const int w = static_cast<int>(px_ceil(form.ScaleWidth, scale));
            const int h = static_cast<int>(px_ceil(form.ScaleHeight, scale));
            OffscreenCanvas straight(w, h, true, false, in_window);
            OffscreenCanvas textures(w, h, true, true, in_window);
            ASSERT_TRUE(straight.ok() && textures.ok());
            for (Color colour : colours) {
                SCOPED_TRACE("in a window " + std::to_string(in_window) + " scale " +
                             std::to_string(scale) + " colour " + std::to_string(colour));
                form.big.ForeColor = colour;
                form.small.ForeColor = colour;
                form.greyed.Left += 45;
                for (int step = 0; step < 3; ++step) {
                    straight.draw_changes(form, scale);
                    textures.draw_changes(form, scale);
                    EXPECT_EQ(straight.pixels(), textures.pixels());
                    form.under.Left += 1200;
                }
                form.under.Left = 0;
            }
            straight.draw(form, scale);
            textures.draw(form, scale);
            EXPECT_EQ(straight.pixels(), textures.pixels());
            // What is kept of a text drawn straight is its coverage, a byte a pixel, where a
            // texture holds four.
            EXPECT_LE(straight.text_cache_bytes() * 4, textures.text_cache_bytes() + 3);
        }
}

}  // namespace
}  // namespace zor
