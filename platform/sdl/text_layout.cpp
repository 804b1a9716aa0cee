/*
 * Breaks text into lines and measures them with SDL_ttf. layout_lines cuts the text at its line
 * breaks and hands each non-empty piece to wrap_line, which splits it to the width; measure_text
 * lays text out the same way and reduces the lines to one size.
 */
#include "platform/sdl/text_layout.h"

#include <algorithm>

namespace zor {
namespace {

// Byte offset just past `count` code points of UTF-8.
size_t utf8_offset(const std::string& s, int count) {
    size_t at = 0;
    for (int i = 0; i < count && at < s.size(); ++i) {
        ++at;
        while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

// ASCII above the space. Bytes of multi-byte UTF-8 characters are 0x80 and up, so Japanese text
// never counts as part of a word.
bool word_byte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x80;
}

// Breaks one line to the width: between any two characters of Japanese text, at a space
// inside Latin words when there is one.
void wrap_line(TTF_Font* font, std::string rest, int width, std::vector<std::string>& out) {
    while (!rest.empty()) {
        int extent = 0, count = 0;
        if (width <= 0 || TTF_MeasureUTF8(font, rest.c_str(), width, &extent, &count) != 0) {
            out.push_back(rest);
            return;
        }
        size_t cut = utf8_offset(rest, count);
        if (cut >= rest.size()) {
            out.push_back(rest);
            return;
        }
        // Not even one character fits: one is taken anyway, or the loop would never end.
        if (cut == 0) {
            cut = utf8_offset(rest, 1);
        } else if (word_byte(rest[cut]) && word_byte(rest[cut - 1])) {
            // When eight characters of "hello world" fit, the cut falls inside "world" and moves
            // back to the space at byte 5. A space at byte 0 is passed over, since it would give
            // an empty line.
            const size_t space = rest.rfind(' ', cut - 1);
            if (space != std::string::npos && space > 0) cut = space;
        }
        out.push_back(rest.substr(0, cut));
        size_t next = cut;
        while (next < rest.size() && rest[next] == ' ') ++next;
        rest.erase(0, next);
    }
}

}  // namespace

std::vector<std::string> layout_lines(TTF_Font* font, const std::string& text, int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (line.empty())
            lines.push_back(line);
        else
            wrap_line(font, line, width, lines);
        if (end == std::string::npos) break;
        // A carriage return and line feed pair is one break: "a\r\n\nb" gives "a", an empty line
        // and "b".
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

SDL_Point measure_text(const SizedFont* sized, const std::string& text, int width) {
    if (!sized) return {0, 0};
    TTF_Font* font = sized->use();
    const std::vector<std::string> lines = layout_lines(font, text, width);
    int w = 0;
    for (const std::string& line : lines) {
        int lw = 0, lh = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &lw, &lh) == 0) w = std::max(w, lw);
    }
    return {w, static_cast<int>(lines.size()) * TTF_FontHeight(font)};
}

}  // namespace zor
