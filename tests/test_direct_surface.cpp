// Pictures and the background drawn straight into the software renderer's surface must come
// out as the renderer itself draws them, whole and in changed parts.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/forms/picture.h"
#include "platform/forms/twips.h"
#include "platform/sdl/draw/offscreen_canvas.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_form.h"

namespace zor {
namespace {

const char* const margins_xpm[] = {
    "5 4 3 1", ". c None", "X c #FF0000", "k c #000000", ".....", ".Xk..", "..kX.", ".....",
};
const char* const opaque_xpm[] = {"3 2 2 1", "X c #FF0000", "k c #000000", "XkX", "kXk"};

// The form drawn whole, then again after a move in changed parts; the pixels, with the top
// byte dropped in a window, whose pixels have no alpha.
std::vector<uint32_t> drawn(TestForm& form, int scale, bool renderer_only, bool in_window) {
    OffscreenCanvas canvas(static_cast<int>(px_ceil(form.ScaleWidth, scale)),
                           static_cast<int>(px_ceil(form.ScaleHeight, scale)), true, renderer_only,
                           in_window);
    if (!canvas.ok()) return {};
    const float left = form.Image1.Left;
    canvas.draw(form, scale);
    form.Image1.Left -= 250;
    canvas.draw_changes(form, scale);
    form.Image1.Left = left;
    std::vector<uint32_t> out = canvas.pixels();
    if (in_window)
        for (uint32_t& p : out) p &= 0x00FFFFFF;
    return out;
}

TEST(DirectSurface, DrawsWhatTheRendererDraws) {
    testing::HostFixture fx;
    TestApplication app;
    app.register_forms(fx.host);
    fx.host.start(app.first_form());
    auto& form = static_cast<TestForm&>(*fx.host.active_form());
    form.Image1.picture = picture_from_xpm(margins_xpm, "margins");
    const auto stretched = [&] {  // by no whole multiple, over other controls
        form.Image1.stretch = true;
        form.Image1.Width = 1010;
        form.Image1.Height = 3000;
        form.Image1.Top = 3900;
    };
    const auto past_the_edge = [&] {  // at its own size, over the title drawn before it
        form.Image1.stretch = false;
        form.Image1.Left = form.ScaleWidth - 30;
        form.Image1.Top = 100;
    };
    const auto opaque = [&] {  // no clear pixel at all: copied plainly
        form.Image1.picture = picture_from_xpm(opaque_xpm, "opaque");
        form.Image1.stretch = true;
    };
    const auto large_opaque = [&] {  // as the title's: scaled straight into the surface
        std::vector<uint32_t> argb(80 * 60);
        for (size_t i = 0; i < argb.size(); ++i)
            argb[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
        form.Image1.picture = make_picture("large", 80, 60, std::move(argb));
        form.Image1.Width = 1710;  // by no whole multiple
        form.Image1.Left = 200;
    };
    for (const std::function<void()>& place :
         {std::function<void()>(stretched), std::function<void()>(past_the_edge),
          std::function<void()>(opaque), std::function<void()>(large_opaque)}) {
        place();
        for (bool in_window : {false, true})  // a window's renderer queues its drawing
            for (int scale : {1, 3}) {
                const std::vector<uint32_t> by_renderer = drawn(form, scale, true, in_window);
                ASSERT_FALSE(by_renderer.empty());
                EXPECT_EQ(drawn(form, scale, false, in_window), by_renderer)
                    << "in a window " << in_window << " scale " << scale;
            }
    }
}

}  // namespace
}  // namespace zor
