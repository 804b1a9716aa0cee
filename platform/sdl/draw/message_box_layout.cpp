/*
 * Sizes and places a message box from its text as measured at scale 1, and paints the question
 * icon in code. The layout wraps the text to the client width, takes the widest of several needs
 * as the box width, centres the box, and then places the buttons relative to it. The wrap limit
 * and the final width both start from text_left_in_box, so the two must keep using the same left
 * edge.
 */
#include "platform/sdl/draw/message_box_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/text/text_layout.h"

namespace zor {
namespace {

// The size of the laid-out text: its widest line, and its lines' height.
SDL_Point measure_text(const SizedFont* sized, const std::string& text, int width) {
    // Without a font the text counts as 0 x 0, and the layout falls back on its minimum sizes.
    if (!sized) return {0, 0};
    TTF_Font* font = sized->use();
    const std::vector<std::string> lines = layout_lines(fit_count(font), text, width);
    int w = 0;
    for (const std::string& line : lines) {
        int lw = 0, lh = 0;
        // An empty line, or one that fails to measure, adds no width but still counts in the
        // height.
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &lw, &lh) == 0) w = std::max(w, lw);
    }
    return {w, static_cast<int>(lines.size()) * TTF_FontHeight(font)};
}

}  // namespace

namespace message_box {

// With the icon this is 3 + 12 + 32 + 12 = 59, without it 3 + 12 + 6 = 21.
int text_left_in_box(const MessageBoxRequest& r) {
    return kBoxFrame + kMargin + (r.icon == MessageBoxIcon::Question ? kIconSize + kMargin : 6);
}

const char* button_caption(int i) {
    return i == 0 ? "OK" : "キャンセル";
}

// Built on the first call and kept, so the returned reference stays valid between calls.
const Picture& question_icon() {
    static const PictureRef icon = [] {
        static const char* const mark[] = {
            ".XXXXX.", "XX...XX", "XX...XX", "....XX.", "...XX..",
            "...XX..", "...XX..", ".......", "...XX..", "...XX..",
        };
        std::vector<uint32_t> argb(kIconSize * kIconSize, 0);
        for (int y = 0; y < kIconSize; ++y)
            for (int x = 0; x < kIconSize; ++x) {
                // 15.5 is the middle of pixels 0 to 31. Along row 15, column 0 lies 15.51 away and
                // stays transparent, column 1 at 14.51 is black rim, and column 2 at 13.51 is
                // white.
                const double d = std::hypot(x - 15.5, y - 15.5);
                uint32_t& px = argb[static_cast<size_t>(y) * kIconSize + x];
                if (d < 14.3)
                    px = 0xFFFFFFFFu;
                else if (d < 15.5)
                    px = 0xFF000000u;
            }
        // Painted after the disc so that it overwrites the white. Doubled, the 7 x 10 mark is 14 x
        // 20, and starting at (9, 6) leaves equal margins on opposite sides.
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 7; ++col)
                if (mark[row][col] == 'X')
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            argb[static_cast<size_t>(6 + 2 * row + dy) * kIconSize + 9 + 2 * col +
                                 dx] = 0xFF0000FFu;
        return make_picture("question", kIconSize, kIconSize, std::move(argb));
    }();
    return *icon;
}

}  // namespace message_box

using namespace message_box;

MessageBoxView layout_message_box(const MessageBoxRequest& request, FontLibrary& fonts,
                                  int client_width_px, int client_height_px) {
    MessageBoxView view;
    view.request = request;
    view.button_count = request.buttons == MessageBoxButtons::OKCancel ? 2 : 1;
    const bool icon = request.icon == MessageBoxIcon::Question;
    const int text_left = text_left_in_box(request);
    // A client 320 wide with the icon leaves 320 - 59 - 12 - 3 - 6 - 16 = 224 for text; the floor
    // of 120 keeps lines usable in a tiny window, even if the box then outgrows it.
    const int max_text =
        std::max(120, client_width_px - text_left - kMargin - kBoxFrame - kTextSlack - 16);
    const SDL_Point text = measure_text(fonts.get(kMessageFont, 1), request.text, max_text);
    const SDL_Point title = measure_text(fonts.get(kTitleFont, 1), request.title, 0);
    const int content = std::max(text.y, icon ? kIconSize : 0);
    const int buttons_top = kContentTop + content + kMargin;
    const int buttons_width =
        view.button_count * kButtonWidth + (view.button_count - 1) * kButtonGap;
    // The widest need wins: text, button row, title or 120. Two buttons need 156 + 30 = 186.
    const int width =
        std::max({text_left + text.x + kTextSlack + kMargin + kBoxFrame,
                  buttons_width + 2 * (kBoxFrame + kMargin), title.x + 2 * kBoxFrame + 24, 120});
    const int height = buttons_top + kButtonHeight + kMargin + kBoxFrame;
    // A box larger than the client is pinned at 0, so its title and left edge stay in view.
    view.box = {std::max(0, (client_width_px - width) / 2),
                std::max(0, (client_height_px - height) / 2), width, height};
    const int first = view.box.x + (width - buttons_width) / 2;
    for (int i = 0; i < view.button_count; ++i)
        view.buttons[i] = {first + i * (kButtonWidth + kButtonGap), view.box.y + buttons_top,
                           kButtonWidth, kButtonHeight};
    return view;
}

}  // namespace zor
