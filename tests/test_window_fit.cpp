// The window's one scale and its place: from the display, its usable area and the window
// manager's decorations, every screen of the game opens at one scale and whole on the display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/zor_application.h"
#include "platform/forms/twips.h"
#include "platform/forms/window_layout.h"
#include "screens/help_screen.h"
#include "screens/register_screens.h"
#include "tests/support/file_text.h"
#include "tests/support/fixtures.h"
#include "tests/support/game_process.h"
#include "tests/support/scratch_folder.h"

namespace zor {
namespace {

constexpr Size kLargest{480, 349};  // the arenas' width, the hub's height
const Size kHelp = client_size(HelpForm::window());
constexpr Borders kOpenbox{20, 1, 1, 1};
constexpr Borders kTallTitle{37, 0, 0, 0};

std::string text(const Rect& r) {
    return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" +
           std::to_string(r.y);
}

bool whole_inside(PixelPoint client, Size window, const Rect& u, const Borders& b) {
    return client.x - b.left >= u.x && client.y - b.top >= u.y &&
           client.x + window.w + b.right <= u.x + u.w &&
           client.y + window.h + b.bottom <= u.y + u.h;
}

TEST(WindowFit, OneScaleFromTheLargestScreenTheUsableAreaAndTheDecorations) {
    const struct {
        const char* desktop;
        Rect display, usable;
        Borders borders;
        int requested;
        int scale;  // every screen, the help's included
        bool fits;  // the requested scale was used
    } cases[] = {
        {"1080p, no panel", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kOpenbox, 0, 3, true},
        // The hub at 3 is 1047 high: a title bar of 37 leaves no room for it.
        {"1080p, tall title", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kTallTitle, 0, 2, true},
        {"1080p, top bar", {0, 0, 1920, 1080}, {0, 32, 1920, 1048}, kOpenbox, 0, 2, true},
        {"1080p, bottom panel", {0, 0, 1920, 1080}, {0, 0, 1920, 1036}, kOpenbox, 0, 2, true},
        {"1440p, top bar", {0, 0, 2560, 1440}, {0, 32, 2560, 1408}, kTallTitle, 0, 3, true},
        {"4K", {0, 0, 3840, 2160}, {0, 0, 3840, 2160}, kOpenbox, 0, 4, true},  // at most 4
        {"4K, --scale 5", {0, 0, 3840, 2160}, {0, 0, 3840, 2160}, kOpenbox, 5, 5, true},
        {"4K, --scale 8", {0, 0, 3840, 2160}, {0, 0, 3840, 2160}, kOpenbox, 8, 6, false},
        {"1080p, --scale 4", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kOpenbox, 4, 3, false},
        {"1080p, --scale 2", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kOpenbox, 2, 2, true},
        {"1080p, --scale 1", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kOpenbox, 1, 1, true},
        // 698 + 30 is exactly the 728 left under the panel.
        {"1366x768, panel", {0, 0, 1366, 768}, {0, 0, 1366, 728}, kEstimatedBorders, 0, 2, true},
        {"1366x768, panel, one more",
         {0, 0, 1366, 768},
         {0, 0, 1366, 727},
         kEstimatedBorders,
         0,
         1,
         true},
        // Width decides: 960 + 2 + 2.
        {"963 wide", {0, 0, 963, 1200}, {0, 0, 963, 1200}, kEstimatedBorders, 0, 1, true},
        {"964 wide", {0, 0, 964, 1200}, {0, 0, 964, 1200}, kEstimatedBorders, 0, 2, true},
        {"too small for 1", {0, 0, 400, 300}, {0, 0, 400, 300}, kOpenbox, 0, 1, true},
        {"too small, --scale 2", {0, 0, 400, 300}, {0, 0, 400, 300}, kOpenbox, 2, 1, false},
        // No usable area known: the whole display.
        {"usable unknown", {0, 0, 1920, 1080}, {0, 0, 0, 0}, kOpenbox, 0, 3, true},
        {"second display", {1920, 0, 2560, 1440}, {1920, 0, 2560, 1400}, kOpenbox, 0, 3, true},
    };
    for (const auto& c : cases) {
        WindowFit fit(c.requested, kLargest);
        fit.fit(usable_area(c.display, c.usable), c.borders);
        EXPECT_EQ(fit.scale(), c.scale) << c.desktop;
        EXPECT_EQ(fit.requested_fits(), c.fits) << c.desktop;
        EXPECT_EQ(fit.scale_for(kLargest), c.scale) << c.desktop;
        EXPECT_EQ(fit.scale_for({312, 169}), c.scale) << c.desktop << ": the high scores";
        EXPECT_EQ(fit.scale_for(kHelp), c.scale) << c.desktop << ": the help";
        // Every screen stands whole on the display, wherever its form wants it, unless even
        // scale 1 is too large.
        for (const Size screen : {kLargest, kHelp, Size{479, 343}, Size{312, 169}}) {
            const int s = fit.scale_for(screen);
            const Size window{screen.w * s, screen.h * s};
            const Rect& u = fit.usable();
            if (window.w + c.borders.left + c.borders.right > u.w ||
                window.h + c.borders.top + c.borders.bottom > u.h) {
                EXPECT_EQ(s, 1) << c.desktop;
                continue;
            }
            for (const PixelPoint wanted : {PixelPoint{27, 57}, PixelPoint{-500, -500},
                                            PixelPoint{5000, 5000}, PixelPoint{1900, 40}})
                EXPECT_TRUE(whole_inside(fit.position(wanted, window), window, u, c.borders))
                    << c.desktop << ": " << screen.w << "x" << screen.h << " wanted at " << wanted.x
                    << "," << wanted.y;
        }
    }
}

TEST(WindowFit, TheRealDecorationsCorrectTheEstimateOnce) {
    const struct {
        const char* desktop;
        Rect usable;
        Borders real;
        int estimated, corrected;
    } cases[] = {
        {"a taller title bar than guessed", {0, 0, 1920, 1080}, kTallTitle, 3, 2},
        {"a thinner one", {0, 0, 1920, 1070}, kOpenbox, 2, 3},
        {"as guessed", {0, 0, 1920, 1080}, kEstimatedBorders, 3, 3},
    };
    for (const auto& c : cases) {
        WindowFit fit(0, kLargest);
        fit.fit(c.usable, kEstimatedBorders);
        EXPECT_EQ(fit.scale(), c.estimated) << c.desktop;
        EXPECT_EQ(fit.fit(c.usable, c.real), c.estimated != c.corrected) << c.desktop;
        EXPECT_EQ(fit.scale(), c.corrected) << c.desktop;
    }
}

TEST(WindowFit, ThePlaceKeepsTheWholeWindowInTheUsableArea) {
    const struct {
        const char* what;
        PixelPoint wanted;
        Size window;
        Rect usable;
        Borders borders;
        PixelPoint client;
    } cases[] = {
        // The arena at 3 wanted 57 down hung 6 px below a 1080-high screen.
        {"the arena at 3", {27, 57}, {1437, 1029}, {0, 0, 1920, 1080}, kOpenbox, {27, 50}},
        {"where it wants", {50, 57}, {1260, 957}, {0, 0, 1920, 1080}, kOpenbox, {50, 57}},
        {"off the left and top", {-300, -10}, {960, 686}, {0, 0, 1920, 1080}, kOpenbox, {1, 20}},
        {"off the right", {1800, 57}, {960, 686}, {0, 0, 1920, 1080}, kOpenbox, {959, 57}},
        {"under a top bar", {27, 10}, {958, 686}, {0, 32, 1920, 1048}, kTallTitle, {27, 69}},
        {"over a bottom panel", {27, 500}, {958, 686}, {0, 0, 1920, 1036}, kOpenbox, {27, 349}},
        {"on a second display",
         {50, 57},
         {1437, 1029},
         {1920, 0, 2560, 1400},
         kOpenbox,
         {1921, 57}},
        {"larger than the display", {200, 200}, {1437, 1029}, {0, 0, 1024, 768}, kOpenbox, {1, 20}},
    };
    for (const auto& c : cases) {
        const PixelPoint p = window_position(c.wanted, c.window, c.usable, c.borders);
        EXPECT_EQ(p.x, c.client.x) << c.what << " in " << text(c.usable);
        EXPECT_EQ(p.y, c.client.y) << c.what << " in " << text(c.usable);
    }
}

TEST(WindowFit, TheUsableAreaLiesOnTheDisplay) {
    const struct {
        Rect display, usable, expected;
    } cases[] = {
        {{0, 0, 1920, 1080}, {0, 32, 1920, 1048}, {0, 32, 1920, 1048}},
        {{0, 0, 1920, 1080}, {0, 0, 0, 0}, {0, 0, 1920, 1080}},           // unknown
        {{0, 0, 1920, 1080}, {-50, 0, 4000, 1080}, {0, 0, 1920, 1080}},   // spans two displays
        {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {0, 0, 1920, 1080}},  // another display's
        {{1920, 0, 1280, 1024}, {1920, 0, 1280, 984}, {1920, 0, 1280, 984}},
    };
    for (const auto& c : cases) {
        const Rect r = usable_area(c.display, c.usable);
        EXPECT_EQ(text(r), text(c.expected)) << text(c.usable) << " on " << text(c.display);
    }
}

// The window is fitted to the largest of the screens as they are registered: each screen's
// declared size must be the one it has when shown, or the window would cut it off or be
// smaller than it could be. The help, the port's own, lies within the game's largest.
TEST(WindowFit, TheLargestScreenIsTheLargestOfTheScreensAsShown) {
    std::vector<std::string> names;
    Size declared;
    {
        testing::HostFixture f;
        ZorApplication app;
        app.register_forms(f.host);
        names = f.host.registered_forms();
        declared = f.host.largest_screen();
    }
    ASSERT_GE(names.size(), 7u);
    Size largest, help;
    for (const std::string& name : names) {
        testing::HostFixture f;
        ZorApplication app;
        app.register_forms(f.host);
        const Form& form = f.host.load(name);
        const Size client{static_cast<int>(px_ceil(form.ScaleWidth, 1)),
                          static_cast<int>(px_ceil(form.ScaleHeight, 1))};
        if (name == kHelpScreen) {
            help = client;
            continue;
        }
        largest.w = std::max(largest.w, client.w);
        largest.h = std::max(largest.h, client.h);
    }
    EXPECT_EQ(declared.w, largest.w);
    EXPECT_EQ(declared.h, largest.h);
    // The help, in pages, is shown at the run's scale: it lies within the largest screen.
    EXPECT_LE(help.w, largest.w);
    EXPECT_LE(help.h, largest.h);
}

// On SDL's offscreen display (1024 x 768): a requested scale too large is told in one line, with
// the scale used; one that fits is not.
TEST(WindowFit, AScaleThatDoesNotFitIsToldInOneLine) {
    testing::ScratchFolder dir;
    const struct {
        const char* scale;
        const char* told;  // nullptr: nothing but the benchmark's line
    } cases[] = {
        {"4", "zorubaton: --scale 4 does not fit the desktop (1024x768 usable); using 2"},
        {"8", "zorubaton: --scale 8 does not fit the desktop (1024x768 usable); using 2"},
        {"2", nullptr},
        {"1", nullptr},
    };
    for (const auto& c : cases) {
        testing::ChildOptions options;
        options.environment = testing::offscreen_window(dir.path());
        options.error_file = dir.file("err.txt");
        EXPECT_EQ(
            testing::run_game_to_end({"--scale", c.scale, "--quit-after-frames", "1"}, options), 0)
            << c.scale;
        std::istringstream text(testing::file_text(dir.file("err.txt")));
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        // Besides the benchmark's line, which comes first, nothing or the one line told.
        ASSERT_EQ(lines.size(), c.told ? 2u : 1u) << c.scale << ": " << text.str();
        EXPECT_EQ(lines[0].rfind("zorubaton: first frame presented ", 0), 0u) << lines[0];
        if (c.told) {
            EXPECT_EQ(lines[1], c.told) << c.scale;
        }
    }
}

}  // namespace
}  // namespace zor
