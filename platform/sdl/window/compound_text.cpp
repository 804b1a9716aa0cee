#include "platform/sdl/window/compound_text.h"

#include <iconv.h>

#include <vector>

namespace zor {
namespace {

// EUC-JP holds JIS X 0208 as two bytes of 0xA1-0xFE: the same bytes compound text puts in its
// right half once that set is named there.
std::optional<std::string> euc_jp(const std::string& utf8) {
    iconv_t to_euc = iconv_open("EUC-JP", "UTF-8");
    // iconv's own way of saying it failed.
    if (to_euc == reinterpret_cast<iconv_t>(-1))  // NOLINT(performance-no-int-to-ptr)
        return std::nullopt;
    std::vector<char> in(utf8.begin(), utf8.end()), out(utf8.size() * 2 + 4);
    char* in_at = in.data();
    char* out_at = out.data();
    size_t in_left = in.size(), out_left = out.size();
    const size_t done = iconv(to_euc, &in_at, &in_left, &out_at, &out_left);
    iconv_close(to_euc);
    if (done == static_cast<size_t>(-1) || in_left != 0) return std::nullopt;
    return std::string(out.data(), out_at);
}

bool jis_byte(unsigned char c) {
    return c >= 0xA1 && c <= 0xFE;
}

}  // namespace

std::optional<std::string> japanese_compound_text(const std::string& utf8) {
    const std::optional<std::string> euc = euc_jp(utf8);
    if (!euc) return std::nullopt;
    constexpr char kJisInTheRightHalf[] = "\x1b$)B";
    std::string text;
    bool named = false;
    for (size_t i = 0; i < euc->size(); ++i) {
        const auto c = static_cast<unsigned char>((*euc)[i]);
        if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else if (jis_byte(c) && i + 1 < euc->size() &&
                   jis_byte(static_cast<unsigned char>((*euc)[i + 1]))) {
            if (!named) text += kJisInTheRightHalf;
            named = true;
            text += (*euc)[i];
            text += (*euc)[++i];
        } else {
            return std::nullopt;  // a control, a half-width kana or a JIS X 0212 character
        }
    }
    return text;
}

}  // namespace zor
