// The software renderer's pictures of forms: one golden screen, and pixel checks of the rules
// a golden image would only show by accident.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/draw/sdl_screenshot.h"
#include "tests/support/environment.h"
#include "tests/support/fixtures.h"
#include "tests/support/golden.h"
#include "tests/support/one_system.h"
#include "tests/support/test_form.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    // Outside the picture (or when none was made): a value no pixel has, so checks fail.
    uint32_t rgb(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0xFF000000u;
        return argb[static_cast<size_t>(y) * w + x] & 0xFFFFFF;
    }
};

constexpr uint32_t rgb_of(Color c) {
    return static_cast<uint32_t>(red_of(c)) << 16 | static_cast<uint32_t>(green_of(c)) << 8 |
           static_cast<uint32_t>(blue_of(c));
}

// One folder per test: ctest runs the tests side by side in separate processes.
std::string scratch_path(const std::string& file) {
    const fs::path dir = fs::path(::testing::TempDir()) / "zor-rendering" /
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir);
    return (dir / file).string();
}

Image render(const Form& form, int scale, const std::string& file = "shot.png") {
    const std::string path = scratch_path(file);
    std::string error;
    Image image;
    EXPECT_TRUE(save_form_png(form, path, scale, error)) << error;
    EXPECT_TRUE(load_png_argb(path, image.w, image.h, image.argb, error)) << error;
    return image;
}

// Pixel sizes at scale 1 in twips, so the layouts below read in pixels.
constexpr float px(int n) {
    return 15.0f * n;
}

class Blank : public Form {
public:
    explicit Blank(Host& host) : Form(host, "Blank") {
        ScaleWidth = px(20);
        ScaleHeight = px(20);
        BackColor = RGB(0, 128, 0);
    }
};

constexpr Color kBack = RGB(0, 128, 0);

TEST(RenderGolden, TestFormMatchesGolden) {
    testing::HostFixture fx;
    TestForm form(fx.host);
    form.Form_Load();
    ASSERT_EQ(form.ScaleWidth, 6300);  // 420 x 319 pixels
    testing::expect_matches_golden(form, "test_form");
}

TEST(RenderPixels, StretchedPictureIsNearestNeighbourAndTransparentShowsBackground) {
    testing::HostFixture fx;
    Blank form(fx.host);
    Control stretched(form, ControlKind::Picture, "Image1");
    Control plain(form, ControlKind::Picture, "Image2");
    const Color red = RGB(255, 0, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
    // Two by two: red, clear / blue, white.
    const PictureRef picture =
        make_picture("quad", 2, 2, {0xFFFF0000u, 0x00000000u, 0xFF0000FFu, 0xFFFFFFFFu});
    stretched.picture = picture;
    stretched.stretch = true;
    stretched.Left = px(2), stretched.Top = px(2), stretched.Width = px(8),
    stretched.Height = px(8);
    // Not stretched, and one pixel wide: only the picture's first column shows.
    plain.picture = picture;
    plain.Left = px(12), plain.Top = px(12), plain.Width = px(1), plain.Height = px(5);

    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const Image img = render(form, scale);
        auto at = [&](int x, int y) { return img.rgb(x * scale, y * scale); };
        EXPECT_EQ(at(2, 2), rgb_of(red));
        EXPECT_EQ(at(5, 5), rgb_of(red));
        EXPECT_EQ(at(6, 2), rgb_of(kBack));  // the clear pixel
        EXPECT_EQ(at(9, 5), rgb_of(kBack));
        EXPECT_EQ(at(2, 6), rgb_of(blue));
        EXPECT_EQ(at(5, 9), rgb_of(blue));
        EXPECT_EQ(at(6, 6), rgb_of(white));
        EXPECT_EQ(at(9, 9), rgb_of(white));
        EXPECT_EQ(at(1, 1), rgb_of(kBack));
        EXPECT_EQ(at(10, 10), rgb_of(kBack));
        // Own size times the scale, clipped to the control.
        EXPECT_EQ(img.rgb(12 * scale, 12 * scale), rgb_of(red));
        EXPECT_EQ(img.rgb(12 * scale + scale - 1, 12 * scale + scale - 1), rgb_of(red));
        EXPECT_EQ(img.rgb(12 * scale, 13 * scale), rgb_of(blue));
        EXPECT_EQ(img.rgb(13 * scale, 13 * scale), rgb_of(kBack));
        EXPECT_EQ(img.rgb(12 * scale, 14 * scale), rgb_of(kBack));
    }
}

TEST(RenderPixels, ChildrenAreClippedToTheirBoxes) {
    testing::HostFixture fx;
    Blank form(fx.host);
    Control outer(form, ControlKind::Box, "Outer");
    outer.Left = px(2), outer.Top = px(2), outer.Width = px(10), outer.Height = px(10);
    outer.BackColor = RGB(0, 0, 255);
    Control inner(&outer, ControlKind::Box, "Inner");
    inner.Left = px(4), inner.Top = px(4), inner.Width = px(10), inner.Height = px(3);
    inner.BackColor = RGB(255, 255, 0);
    // Sits partly outside both boxes; placed relative to the inner one.
    Control shape(&inner, ControlKind::Shape, "Shape1");
    shape.filled = true;
    shape.FillColor = shape.BorderColor = RGB(255, 0, 0);
    shape.Left = px(2), shape.Top = px(-1), shape.Width = px(20), shape.Height = px(20);

    const Image img = render(form, 1);
    EXPECT_EQ(img.rgb(3, 3), rgb_of(RGB(0, 0, 255)));
    EXPECT_EQ(img.rgb(6, 7), rgb_of(RGB(255, 255, 0)));  // inner box, left of the shape
    EXPECT_EQ(img.rgb(8, 6), rgb_of(RGB(255, 0, 0)));    // the shape at 2+4+2, 2+4-1
    EXPECT_EQ(img.rgb(11, 8), rgb_of(RGB(255, 0, 0)));
    EXPECT_EQ(img.rgb(8, 5), rgb_of(RGB(0, 0, 255)));  // above the inner box
    EXPECT_EQ(img.rgb(8, 9), rgb_of(RGB(0, 0, 255)));  // below the inner box
    EXPECT_EQ(img.rgb(12, 7), rgb_of(kBack));          // right of the outer box
    EXPECT_EQ(img.rgb(15, 15), rgb_of(kBack));
}

TEST(RenderPixels, DrawnLinesHaveTheirColourAndScaleAsBlocks) {
    testing::HostFixture fx;
    Blank form(fx.host);
    const Color red = RGB(255, 0, 0), yellow = RGB(255, 255, 0);
    form.Line(px(0), px(10), px(19), px(10), red);
    form.Line(px(3), px(3), px(8), px(8), yellow);
    for (int scale : {1, 3}) {
        SCOPED_TRACE(scale);
        const Image img = render(form, scale);
        for (int x = 0; x < 20 * scale; ++x) {
            ASSERT_EQ(img.rgb(x, 10 * scale), rgb_of(red)) << x;
            ASSERT_EQ(img.rgb(x, 11 * scale - 1), rgb_of(red)) << x;
            ASSERT_EQ(img.rgb(x, 11 * scale), rgb_of(kBack)) << x;
            ASSERT_EQ(img.rgb(x, 10 * scale - 1), rgb_of(kBack)) << x;
        }
        for (int i = 3; i <= 8; ++i) EXPECT_EQ(img.rgb(i * scale, i * scale), rgb_of(yellow)) << i;
        EXPECT_EQ(img.rgb(4 * scale, 3 * scale), rgb_of(kBack));
        EXPECT_EQ(img.rgb(9 * scale, 9 * scale), rgb_of(kBack));
    }
    form.Cls();
    EXPECT_EQ(render(form, 1).rgb(5, 10), rgb_of(kBack));
}

TEST(RenderPixels, InvisibleControlsAndTheirChildrenAreNotDrawn) {
    testing::HostFixture fx;
    Blank form(fx.host);
    Control hidden(form, ControlKind::Shape, "Hidden");
    Control box(form, ControlKind::Box, "Box");
    Control in_box(&box, ControlKind::Shape, "InBox");
    Control shown(form, ControlKind::Shape, "Shown");
    for (Control* c : {&hidden, &in_box, &shown}) {
        c->filled = true;
        c->FillColor = c->BorderColor = RGB(255, 0, 0);
        c->Width = c->Height = px(4);
    }
    hidden.Left = px(1), hidden.Top = px(1);
    hidden.Visible = false;
    box.Left = px(8), box.Top = px(1), box.Width = box.Height = px(6);
    box.Visible = false;
    shown.Left = px(1), shown.Top = px(10);

    const Image img = render(form, 1);
    EXPECT_EQ(img.rgb(2, 2), rgb_of(kBack));
    EXPECT_EQ(img.rgb(13, 6), rgb_of(kBack));  // the box itself
    EXPECT_EQ(img.rgb(10, 3), rgb_of(kBack));  // its visible child
    EXPECT_EQ(img.rgb(2, 11), rgb_of(RGB(255, 0, 0)));
    box.Visible = true;
    const Image again = render(form, 1);
    EXPECT_EQ(again.rgb(13, 6), rgb_of(RGB(192, 192, 192)));
    EXPECT_EQ(again.rgb(10, 3), rgb_of(RGB(255, 0, 0)));
}

// Counts pixels in [x0, x1) x [y0, y1) that are not the background colour.
int ink(const Image& img, int x0, int y0, int x1, int y1, Color background) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (img.rgb(x, y) != rgb_of(background)) ++n;
    return n;
}

TEST(RenderText, JapaneseCaptionIsDrawnInItsLabelAndWraps) {
    testing::HostFixture fx;
    Blank form(fx.host);
    form.ScaleWidth = px(100);
    form.ScaleHeight = px(60);
    const Color white = RGB(255, 255, 255);
    Control wide(form, ControlKind::Label, "Wide");
    wide.Caption = "ゾルバトン";
    wide.BackColor = white;
    wide.Left = 0, wide.Top = 0, wide.Width = px(100), wide.Height = px(20);
    // 9 points are 12 pixels: two characters to a line of 30 pixels.
    Control narrow(form, ControlKind::Label, "Narrow");
    narrow.Caption = "ゾルバトン";
    narrow.BackColor = white;
    narrow.Left = 0, narrow.Top = px(20), narrow.Width = px(30), narrow.Height = px(40);

    const Image img = render(form, 1);
    EXPECT_GT(ink(img, 0, 0, 100, 20, white), 60) << "no Japanese font drawn";
    EXPECT_EQ(ink(img, 70, 0, 100, 20, white), 0) << "five characters overflow 70 pixels";
    // Three lines of 12 or 13 pixels; the third holds one character.
    EXPECT_GT(ink(img, 0, 20, 30, 32, white), 20);
    EXPECT_GT(ink(img, 0, 33, 30, 45, white), 20);
    EXPECT_GT(ink(img, 0, 46, 15, 58, white), 10);
    EXPECT_EQ(ink(img, 16, 46, 30, 58, white), 0);
    // Text is drawn at the final size: at scale 3 it covers several times the pixels, and is
    // not a scale-1 picture blown up into 3 x 3 blocks.
    const int at1 = ink(img, 0, 0, 100, 20, white);
    const Image big = render(form, 3);
    EXPECT_GT(ink(big, 0, 0, 300, 60, white), 3 * at1);
    int inked = 0, mixed = 0;
    for (int by = 0; by < 20; ++by)
        for (int bx = 0; bx < 100; ++bx) {
            const int n = ink(big, 3 * bx, 3 * by, 3 * bx + 3, 3 * by + 3, white);
            if (n == 0) continue;
            ++inked;
            bool uniform = true;
            for (int i = 0; i < 9; ++i)
                uniform =
                    uniform && big.rgb(3 * bx + i % 3, 3 * by + i / 3) == big.rgb(3 * bx, 3 * by);
            if (!uniform) ++mixed;
        }
    EXPECT_GT(mixed, inked / 4);
}

// Counts how often `needle` occurs in the text.
int occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// A picture with every text missing would pass for a real one: it is refused, and the reason
// is the caller's to tell, once.
TEST(RenderText, LinuxWithoutAnyFontAPictureIsRefusedWithTheReason) {
    ZOR_LINUX_ONLY("a fontconfig that knows no fonts; Windows has no fontconfig");
    // A fresh process, so fontconfig starts with a configuration that knows no fonts.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string conf = scratch_path("no-fonts.conf");
    const std::string png = scratch_path("no-fonts.png");
    EXPECT_EXIT(
        {
            std::FILE* f = std::fopen(conf.c_str(), "w");
            std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
            std::fclose(f);
            testing::set_env("FONTCONFIG_FILE", conf.c_str());
            testing::HostFixture fx;
            Blank form(fx.host);
            Control label(form, ControlKind::Label, "Label1");
            label.Caption = "ゾルバトン";
            label.Width = label.Height = px(20);
            std::string error;
            bool refused = true;
            for (int shot = 0; shot < 2; ++shot) {
                refused =
                    refused && !save_form_png(form, png, 1, error) &&
                    error == "no installed font covers Japanese; install fonts-ipafont-gothic";
            }
            std::exit(refused && !std::filesystem::exists(png) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        ::testing::Truly([](const std::string& err) { return occurrences(err, "font") == 0; }));
}

TEST(RenderScreenshot, UnwritablePathIsAnErrorNotACrash) {
    testing::HostFixture fx;
    Blank form(fx.host);
    std::string error;
    EXPECT_FALSE(save_form_png(form, "/nonexistent-folder/x/shot.png", 1, error));
    EXPECT_NE(error.find("/nonexistent-folder/x/shot.png"), std::string::npos) << error;
    form.ScaleWidth = 0;
    error.clear();
    EXPECT_FALSE(save_form_png(form, scratch_path("empty.png"), 1, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace zor
