// Bold text at every scale: each glyph stays apart from its neighbours, as in plain text, and is
// drawn heavier than plain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/twips.h"
#include "platform/sdl/draw/offscreen_canvas.h"
#include "tests/support/fixtures.h"

namespace zor {
namespace {

struct OneLine : Form {
    explicit OneLine(Host& host)
        : Form(host, "OneLine"), line(*this, ControlKind::Label, "Label1") {
        ScaleWidth = 7200;
        ScaleHeight = 1200;
        BackColor = RGB(255, 255, 255);
        line.transparent = true;
        line.Width = 7200;
        line.Height = 1200;
        line.ForeColor = RGB(0, 0, 0);
    }
    Control line;
};

struct Ink {
    int runs = 0;     // column runs of ink with a clear column between them
    int columns = 0;  // columns holding ink
    int pixels = 0;
};

// A pixel at least a quarter covered counts as ink.
Ink ink_of(const std::vector<uint32_t>& argb, int w, int h) {
    Ink ink;
    bool in_run = false;
    for (int x = 0; x < w; ++x) {
        int here = 0;
        for (int y = 0; y < h; ++y) here += (argb[static_cast<size_t>(y) * w + x] & 0xFF) < 192;
        ink.pixels += here;
        if (here) ++ink.columns;
        if (here && !in_run) ++ink.runs;
        in_run = here != 0;
    }
    return ink;
}

Ink drawn(OneLine& form, const Font& font, const std::string& text, int scale) {
    form.line.font = font;
    form.line.Caption = text;
    const int w = static_cast<int>(px_ceil(form.ScaleWidth, scale));
    const int h = static_cast<int>(px_ceil(form.ScaleHeight, scale));
    OffscreenCanvas canvas(w, h);
    canvas.draw(form, scale);
    return ink_of(canvas.pixels(), w, h);
}

TEST(BoldText, GlyphsStayApartAtEveryScaleAndAreHeavierThanPlain) {
    testing::HostFixture fx;
    OneLine form(fx.host);
    const struct {
        Font font;  // bold
        const char* text;
        int glyphs;  // each one run of ink
    } cases[] = {
        {{"ＭＳ ゴシック", 11.25, true}, "3600pts", 7},  // the scores
        {{"ＭＳ ゴシック", 11.25, true}, "1098765432", 10},
        {{"ＭＳ ゴシック", 9.75, true}, "LV:4", 4},         // the level
        {{"ＤＦ特太ゴシック体", 36, true}, "YOU LOSE", 7},  // the end banner
        {{"ＤＦ特太ゴシック体", 36, true}, "YOU WIN", 6},
    };
    for (const auto& c : cases) {
        Font plain = c.font;
        plain.bold = false;
        // The banner's face is drawn bold whatever is asked: its plain is another face's.
        if (plain.name == "ＤＦ特太ゴシック体") plain.name = "ＭＳ ゴシック";
        for (int scale = 1; scale <= 4; ++scale) {
            SCOPED_TRACE(std::string(c.text) + " at scale " + std::to_string(scale));
            const Ink bold = drawn(form, c.font, c.text, scale);
            EXPECT_EQ(bold.runs, c.glyphs);
            const Ink thin = drawn(form, plain, c.text, scale);
            EXPECT_EQ(thin.runs, c.glyphs);
            EXPECT_GT(bold.pixels, thin.pixels);
        }
    }
}

}  // namespace
}  // namespace zor
