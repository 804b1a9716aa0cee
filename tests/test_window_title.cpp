// The window's old X11 title property: the game's Japanese captions in compound text.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/window/compound_text.h"

namespace zor {
namespace {

[[maybe_unused]] std::string hex(const std::string& s) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

TEST(WindowTitle, X11OnlyJapaneseCaptionsInCompoundText) {
#ifdef _WIN32
    GTEST_SKIP() << "X11 only: on Windows the title goes through SDL alone";
#else
    const struct {
        const char* utf8;
        const char* expected;  // nullptr: none
    } cases[] = {
        // JIS X 0208 named for the right half once, then its row and cell with the high bit.
        {"ゾルバトンＳＰ", "\x1b$)B\xa5\xbe\xa5\xeb\xa5\xd0\xa5\xc8\xa5\xf3\xa3\xd3\xa3\xd0"},
        {"対戦モード", "\x1b$)B\xc2\xd0\xc0\xef\xa5\xe2\xa1\xbc\xa5\xc9"},
        {"ヘルプ", "\x1b$)B\xa5\xd8\xa5\xeb\xa5\xd7"},
        {"Form 1", "Form 1"},  // ASCII stays as it is
        {"", ""},
        {"ＬＶ:2 レベル", "\x1b$)B\xa3\xcc\xa3\xd6:2 \xa5\xec\xa5\xd9\xa5\xeb"},
        {"ｶﾀｶﾅ", nullptr},      // half-width kana: not in JIS X 0208
        {"Ünïcödé", nullptr},   // Latin-1 letters: left to Xlib
        {"😀", nullptr},         // in no Japanese set
        {"a\tb", nullptr},      // a control character
        {"\xff\xfe", nullptr},  // not UTF-8
    };
    for (const auto& c : cases) {
        const auto text = japanese_compound_text(c.utf8);
        if (!c.expected) {
            EXPECT_FALSE(text) << c.utf8 << " -> " << hex(text.value_or(""));
            continue;
        }
        ASSERT_TRUE(text) << c.utf8;
        EXPECT_EQ(hex(*text), hex(c.expected)) << c.utf8;
    }
#endif
}

}  // namespace
}  // namespace zor
