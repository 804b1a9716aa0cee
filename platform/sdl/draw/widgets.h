// The classic raised and sunken widgets: buttons, option buttons and check boxes, labels and
// the text box, each drawn into its rectangle at the final scale.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/forms/control.h"
#include "platform/sdl/text/text_painter.h"

namespace zor {

void draw_button(SDL_Renderer* renderer, TextPainter& text, const SDL_Rect& rect, const Font& font,
                 const std::string& caption, Color face, Color fore, bool enabled, bool pressed,
                 bool focused, int scale);
// An option button or a check box; `clip` is the part of it that shows.
void draw_choice(SDL_Renderer* renderer, TextPainter& text, const Control& c, const SDL_Rect& rect,
                 const SDL_Rect& clip, int scale, bool focused);
void draw_label(SDL_Renderer* renderer, TextPainter& text, const Control& c, const SDL_Rect& rect,
                int scale);
void draw_text_box(SDL_Renderer* renderer, TextPainter& text, const Control& c,
                   const SDL_Rect& rect, int scale, bool focused);

}  // namespace zor
