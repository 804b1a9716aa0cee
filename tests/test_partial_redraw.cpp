// A frame that redraws only what changed must leave the same pixels as a frame drawn whole.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/forms/picture.h"
#include "platform/forms/twips.h"
#include "platform/sdl/draw/offscreen_canvas.h"
#include "tests/support/arena_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_form.h"

namespace zor {
namespace {

OffscreenCanvas canvas_for(const Form& form, int scale) {
    return OffscreenCanvas(static_cast<int>(px_ceil(form.ScaleWidth, scale)),
                           static_cast<int>(px_ceil(form.ScaleHeight, scale)));
}

long differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return -1;
    long n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// How many pixels differ between the changed-parts canvas and a fresh whole drawing, in what
// was drawn and in what a display sent only the changed parts shows.
std::pair<long, long> differences(const OffscreenCanvas& partial, const Form& form, int scale) {
    OffscreenCanvas whole = canvas_for(form, scale);
    whole.draw(form, scale);
    const std::vector<uint32_t> b = whole.pixels();
    return {differences(partial.pixels(), b), differences(partial.shown_pixels(), b)};
}

// Clear all round a red block, and more clear on the right than on the left.
const char* const margins_xpm[] = {
    "7 5 2 1", ". c None", "X c #FF0000", ".......", "..XXX..", "..XX...", ".......", ".......",
};

void show_margins(TestForm& f, bool stretch) {
    f.Image1.picture = picture_from_xpm(margins_xpm, "margins");
    f.Image1.stretch = stretch;
    f.Image1.Width = 1000;  // 66.7 pixels at scale 1: no whole multiple of the picture
    f.Image1.Height = 700;
}

TEST(PartialRedraw, EachKindOfChangeMatchesAWholeFrame) {
    using Change = std::function<void(TestForm&)>;
    const struct {
        Change before;  // the state of the first, whole frame
        Change change;
    } cases[] = {
        {{}, [](TestForm& f) { f.Image1.Left += 2000; }},  // a sprite moves far
        {{}, [](TestForm& f) { f.Image1.Left += 300; }},   // a sprite moves a little
        // Only the opaque part of a picture counts as changed: its clear margins, scaled by
        // a whole multiple or not, must still be counted right.
        {{}, [](TestForm& f) { show_margins(f, true); }},
        {[](TestForm& f) { show_margins(f, true); }, [](TestForm& f) { f.Image1.Left += 20; }},
        {[](TestForm& f) { show_margins(f, true); }, [](TestForm& f) { f.Image1.Width += 15; }},
        {[](TestForm& f) { show_margins(f, false); }, [](TestForm& f) { f.Image1.Top -= 15; }},
        {[](TestForm& f) { show_margins(f, true); },
         [](TestForm& f) { f.Image1.picture = mirrored(*f.Image1.picture, "mirrored"); }},
        {[](TestForm& f) { show_margins(f, true); }, [](TestForm& f) { f.Image1.picture = {}; }},
        {{}, [](TestForm& f) { f.Label1.Visible = false; }},
        {{}, [](TestForm& f) { f.Frame1.Left += 300; }},      // a box moves with its label
        {{}, [](TestForm& f) { f.Frame1.Visible = false; }},  // a box hides its label
        {{}, [](TestForm& f) { f.Label2.Caption = "2ＰＬＡＹＥＲ"; }},  // text inside a box
        {{}, [](TestForm& f) { f.Option1[0].Value = 1, f.Option1[1].Value = 0; }},
        {{}, [](TestForm& f) { f.move_focus(false); }},  // the focus ring moves
        {{}, [](TestForm& f) { f.Command2.pressed = true; }},
        {{}, [](TestForm& f) { f.Shape1.Top -= 2000; }},         // over other controls
        {{}, [](TestForm& f) { f.BackColor = RGB(0, 0, 64); }},  // the whole form
        {{}, [](TestForm& f) { f.Line(0, 0, 6000, 4000, RGB(255, 0, 0)); }},
        // A sprite passing over part of a focused check box: its focus ring is still placed
        // by the whole control.
        {[](TestForm& f) { f.set_focus(&f.Check1); },
         [](TestForm& f) { f.Image1.Left = 2400, f.Image1.Top = f.Check1.Top - 800; }},
    };
    for (int scale : {1, 3}) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            testing::HostFixture fx;
            TestApplication app;
            app.register_forms(fx.host);
            fx.host.start(app.first_form());
            auto& form = static_cast<TestForm&>(*fx.host.active_form());
            if (cases[i].before) cases[i].before(form);
            OffscreenCanvas canvas = canvas_for(form, scale);
            ASSERT_TRUE(canvas.ok());
            canvas.keep_shown();
            canvas.draw(form, scale);
            cases[i].change(form);
            canvas.draw_changes(form, scale);
            EXPECT_EQ(differences(canvas, form, scale), std::make_pair(0L, 0L))
                << "change " << i << " scale " << scale;
        }
    }
}

// A match changes many things a frame, in many places: frame after frame the picture kept
// and patched stays the picture drawn whole.
TEST(PartialRedraw, ArenaMatchFrameAfterFrameMatchesWholeFrames) {
    testing::ArenaFixture f;
    f.shared.WatchMode = 1;
    ArenaScreen& v = f.versus();
    const int scale = 2;
    OffscreenCanvas canvas = canvas_for(v, scale);
    canvas.keep_shown();
    canvas.draw(v, scale);
    for (int i = 0; i < 600; ++i) {
        v.state().bar[0] = v.state().bar[1] / 2;
        f.advance_ms(15.625);
        canvas.draw_changes(v, scale);
        if (i % 100 == 99) {
            EXPECT_EQ(differences(canvas, v, scale), std::make_pair(0L, 0L)) << "tick " << i;
        }
    }
}

}  // namespace
}  // namespace zor
