#include "platform/sdl/text/text_layout.h"

#include <algorithm>
#include <string_view>

namespace zor {
namespace {

// Byte offset just past `count` code points of UTF-8.
size_t utf8_offset(std::string_view s, size_t count) {
    size_t at = 0;
    for (size_t i = 0; i < count && at < s.size(); ++i) {
        ++at;
        while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

bool word_byte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x80;
}

// Code points shaped together with what follows them (kerning, ligatures): a line that ends
// this far inside the part measured ends where it would in the whole text.
constexpr size_t kShapingReach = 16;

// How many code points of `rest` fit in `width`, as the font counts them over the whole rest,
// measuring only a part of it a little longer than the line: measuring the whole rest for
// every line would make a long text cost the square of its length. `guess` is how many code
// points to try first, and is left at what the next line may try.
bool fitting_count(const FitCount& fit, std::string_view rest, int width, std::string& part,
                   size_t& guess, int& count) {
    size_t points = guess;
    for (;;) {
        const size_t bytes = utf8_offset(rest, points);
        part.assign(rest.substr(0, bytes));
        if (!fit(part.c_str(), width, count)) return false;
        if (bytes >= rest.size() || static_cast<size_t>(count) + kShapingReach < points) {
            guess = 2 * static_cast<size_t>(std::max(count, 1)) + 2 * kShapingReach;
            return true;
        }
        points *= 2;
    }
}

// Breaks one paragraph to the width, adding its lines to `out` until it holds `max_lines`.
void wrap_line(const FitCount& fit, std::string_view rest, int width, size_t max_lines,
               std::vector<std::string>& out) {
    std::string part;  // kept between lines: the measured part, ended by a zero
    size_t guess = static_cast<size_t>(std::max(width, 0) / 4) + 2 * kShapingReach;
    while (!rest.empty() && out.size() < max_lines) {
        int count = 0;
        if (width <= 0 || !fitting_count(fit, rest, width, part, guess, count)) {
            out.emplace_back(rest);
            return;
        }
        size_t cut = utf8_offset(rest, static_cast<size_t>(count));
        if (cut >= rest.size()) {
            out.emplace_back(rest);
            return;
        }
        if (cut == 0) {
            cut = utf8_offset(rest, 1);
        } else if (word_byte(rest[cut]) && word_byte(rest[cut - 1])) {
            const size_t space = rest.rfind(' ', cut - 1);
            if (space != std::string_view::npos && space > 0) cut = space;
        }
        out.emplace_back(rest.substr(0, cut));
        size_t next = cut;
        while (next < rest.size() && rest[next] == ' ') ++next;
        rest.remove_prefix(next);
    }
}

}  // namespace

std::vector<std::string> layout_lines(const FitCount& fit, const std::string& text, int width,
                                      size_t max_lines) {
    std::vector<std::string> lines;
    const std::string_view all(text);
    size_t start = 0;
    while (start < all.size() && lines.size() < max_lines) {
        const size_t end = all.find_first_of("\r\n", start);
        const std::string_view line =
            all.substr(start, end == std::string_view::npos ? end : end - start);
        if (line.empty())
            lines.emplace_back();
        else
            wrap_line(fit, line, width, max_lines, lines);
        if (end == std::string_view::npos) break;
        start = end + (all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

}  // namespace zor
