// A modal message box's layout: its metrics, and its rectangles for a text and buttons.
#pragma once

#include <SDL.h>

#include "platform/forms/control.h"
#include "platform/forms/message_box.h"
#include "platform/forms/picture.h"
#include "platform/sdl/text/sdl_fonts.h"

namespace zor {

// A modal message box as it stands on screen: its rectangles in client pixels at scale 1.
struct MessageBoxView {
    MessageBoxRequest request;
    SDL_Rect box{};
    SDL_Rect buttons[2]{};  // OK, then Cancel when there is one
    int button_count = 1;
    int focused = 0;   // index into buttons
    int pressed = -1;  // held down by the mouse
};

// Lays the box out centred over a client area of the given size (pixels at scale 1).
MessageBoxView layout_message_box(const MessageBoxRequest& request, FontLibrary& fonts,
                                  int client_width_px, int client_height_px);

namespace message_box {

// Metrics, in pixels at scale 1.
inline const Font kMessageFont{"ＭＳ Ｐゴシック", 9, false, false, false};
inline const Font kTitleFont{"ＭＳ Ｐゴシック", 9, true, false, false};
inline constexpr int kBoxFrame = 3;
inline constexpr int kTitleHeight = 18;
inline constexpr int kMargin = 12;
inline constexpr int kIconSize = 32;
inline constexpr int kButtonWidth = 75;
inline constexpr int kButtonHeight = 23;
inline constexpr int kButtonGap = 6;
// Text measured at scale 1 may come out a little wider scaled up.
inline constexpr int kTextSlack = 6;
inline constexpr int kContentTop = kBoxFrame + kTitleHeight + kMargin;

int text_left_in_box(const MessageBoxRequest& r);
const char* button_caption(int i);
// A white disc with a blue question mark.
const Picture& question_icon();

}  // namespace message_box
}  // namespace zor
