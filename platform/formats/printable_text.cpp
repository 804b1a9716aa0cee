#include "platform/formats/printable_text.h"

#include <vector>

#include "platform/formats/utf8.h"

namespace zor {

std::string printable(std::string_view text, std::size_t limit) {
    static const char digits[] = "0123456789ABCDEF";
    const std::string s(text);
    // Whole units only: a UTF-8 sequence or one escaped byte is never split.
    std::vector<std::string> units;
    std::size_t length = 0;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = utf8_sequence_length(s, i);
        std::string unit;
        if (n == 0 || c < 0x20 || c == 0x7F) {
            unit = {'\\', 'x', digits[c >> 4], digits[c & 0xF]};
            ++i;
        } else {
            unit.assign(s, i, n);
            i += n;
        }
        length += unit.size();
        units.push_back(std::move(unit));
    }
    std::string out;
    if (length <= limit) {
        for (const std::string& u : units) out += u;
        return out;
    }
    // The start says what it is, the end often why: keep both, cut the middle.
    std::size_t front = 0, back = units.size(), used = 0;
    while (front < back && used + units[front].size() <= limit * 2 / 3)
        used += units[front++].size();
    while (back > front && used + units[back - 1].size() <= limit) used += units[--back].size();
    for (std::size_t i = 0; i < front; ++i) out += units[i];
    out += "…";
    for (std::size_t i = back; i < units.size(); ++i) out += units[i];
    return out;
}

}  // namespace zor
