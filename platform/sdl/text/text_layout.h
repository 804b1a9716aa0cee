// Text broken into lines: at line breaks, and wrapped to a width in pixels.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace zor {

// How many code points at the start of `text` (ended by a zero) fit in `width` pixels in the
// font laid out in; false when the font cannot measure it.
using FitCount = std::function<bool(const char* text, int width, int& count)>;

// Lines break at carriage return + line feed, or a lone line feed (a trailing break adds no
// line), and wrap to `width` (0: no wrapping): between any two characters of Japanese text, at
// a space inside Latin words when there is one. Stops after `max_lines` lines. The work is
// linear in the length of the text laid out.
std::vector<std::string> layout_lines(const FitCount& fit, const std::string& text, int width,
                                      size_t max_lines = std::numeric_limits<size_t>::max());

}  // namespace zor
