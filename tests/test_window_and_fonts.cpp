#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/forms/window_layout.h"
#include "platform/sdl/text/font_files.h"

namespace zor {
namespace {

TEST(WindowLayout, TheLargestScaleThatFitsTheDesktopAtMostFour) {
    const struct {
        int usable_w, usable_h, max, expected;
    } cases[] = {
        {3840, 2100, 4, 4},  // a 4K desktop: capped at 4
        {1920, 1080, 4, 3},  // 479 x 343 at 3 is 1437 x 1029, and the title bar fits
        {1920, 1040, 4, 2},  // a panel takes the room the title bar needs
        {1366, 728, 4, 2},  {800, 600, 4, 1}, {300, 200, 4, 1},  // never below 1
        {3840, 2100, 2, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            fitting_scale({479, 343}, {0, 0, c.usable_w, c.usable_h}, kEstimatedBorders, c.max),
            c.expected)
            << c.usable_w << "x" << c.usable_h;
}

TEST(WindowLayout, FullscreenLetterboxesAtAnIntegerScale) {
    const Placement p = letterbox(479, 343, 1920, 1080);
    EXPECT_EQ(p.scale, 3);
    EXPECT_EQ(p.x, (1920 - 1437) / 2);
    EXPECT_EQ(p.y, (1080 - 1029) / 2);
    const Placement small = letterbox(479, 343, 400, 300);  // smaller than the screen: scale 1
    EXPECT_EQ(small.scale, 1);
    EXPECT_LT(small.x, 0);
}

TEST(FontFiles, LayoutFontsMapToTheIpaFonts) {
    const struct {
        const char* layout;
        const char* file_ends_with;
        bool bold;
    } cases[] = {
        {"ＭＳ ゴシック", "ipag.ttf", false},
        {"ＭＳ Ｐゴシック", "ipagp.ttf", false},
        {"ＤＨＰ平成明朝体W7", "ipam.ttf", true},
        {"ＤＦ特太ゴシック体", "ipag.ttf", true},
    };
    for (const auto& c : cases) {
        // Debian's generic Japanese font names are links to the IPA files.
        const std::string file =
            std::filesystem::canonical(font_file_for(c.layout, false)).string();
        ASSERT_GE(file.size(), std::string(c.file_ends_with).size()) << c.layout;
        EXPECT_EQ(file.substr(file.size() - std::string(c.file_ends_with).size()), c.file_ends_with)
            << c.layout << " -> " << file;
        EXPECT_EQ(substitute_is_bold(c.layout), c.bold) << c.layout;
    }
    // A family nobody has still gets a font that can show Japanese.
    EXPECT_FALSE(font_file_for("No Such Family 12345", false).empty());
}

// The IPA packages' own paths are used as they stand, so fontconfig need not start.
TEST(FontFiles, IpaFamiliesAreFoundWhereTheirPackagesPutThem) {
    const struct {
        const char* family;
        const char* file;
    } cases[] = {
        {"IPAGothic", "ipag.ttf"},
        {"IPAPGothic", "ipagp.ttf"},
        {"IPAMincho", "ipam.ttf"},
        {"No Such Family 12345", ""},
    };
    for (const auto& c : cases) {
        const std::string file = usual_font_file(c.family);
        EXPECT_EQ(std::filesystem::path(file).filename().string(), c.file) << c.family;
    }
    EXPECT_EQ(font_file_for("ＭＳ Ｐゴシック", false), usual_font_file("IPAPGothic"));
}

}  // namespace
}  // namespace zor
