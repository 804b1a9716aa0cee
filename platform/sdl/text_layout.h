// Text broken into lines: at line breaks, and wrapped to a width in pixels.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "platform/sdl/sdl_fonts.h"

namespace zor {

// Lines break at carriage return + line feed, or a lone line feed (a trailing break adds no
// line), and wrap to `width` (0: no wrapping): between any two characters of Japanese text, at
// a space inside Latin words when there is one.
std::vector<std::string> layout_lines(TTF_Font* font, const std::string& text, int width);

// The size of the laid-out text: its widest line, and its lines' height.
SDL_Point measure_text(const SizedFont* sized, const std::string& text, int width);

}  // namespace zor
