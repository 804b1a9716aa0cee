#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/text/font_measure.h"
#include "platform/sdl/text/text_layout.h"

namespace zor {
namespace {

// The layout as it was first written: it measures the whole rest of the paragraph for every
// line, so it costs the square of the length, but it is plainly right.
size_t reference_offset(const std::string& s, int count) {
    size_t at = 0;
    for (int i = 0; i < count && at < s.size(); ++i) {
        ++at;
        while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

bool reference_word_byte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x80;
}

void reference_wrap(const FitCount& fit, std::string rest, int width,
                    std::vector<std::string>& out) {
    while (!rest.empty()) {
        int count = 0;
        if (width <= 0 || !fit(rest.c_str(), width, count)) {
            out.push_back(rest);
            return;
        }
        size_t cut = reference_offset(rest, count);
        if (cut >= rest.size()) {
            out.push_back(rest);
            return;
        }
        if (cut == 0) {
            cut = reference_offset(rest, 1);
        } else if (reference_word_byte(rest[cut]) && reference_word_byte(rest[cut - 1])) {
            const size_t space = rest.rfind(' ', cut - 1);
            if (space != std::string::npos && space > 0) cut = space;
        }
        out.push_back(rest.substr(0, cut));
        size_t next = cut;
        while (next < rest.size() && rest[next] == ' ') ++next;
        rest.erase(0, next);
    }
}

std::vector<std::string> reference_layout(const FitCount& fit, const std::string& text, int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (line.empty())
            lines.push_back(line);
        else
            reference_wrap(fit, line, width, lines);
        if (end == std::string::npos) break;
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::string repeated(const std::string& piece, size_t bytes) {
    std::string s;
    while (s.size() < bytes) s += piece;
    return s;
}

class TextLayout : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fonts_.ok()); }
    FontMeasure fonts_;
};

// Texts the screens show, and long ones, at the widths and scales they are drawn at: the
// lines are the ones the plain layout makes.
TEST_F(TextLayout, LinesAreThoseOfThePlainLayout) {
    // NOLINTBEGIN(bugprone-suspicious-missing-comma): the help text is one string in two pieces
    const std::string texts[] = {
        "ＧＡＭＥ　ＳＴＡＲＴ",
        "コンピュータ対戦モード",
        "やってもいいのですか？",
        "1：1200:2026/12/20 9:05:07\r\n2：0:\r\n3：0:\r\n4：0:\r\n5：0:\r\n",
        "上から落ちてくる自分の玉を ← → で動かし、床を歩く人の上に落として踏みつぶします。"
        "\r\n\r\nTab：ボタンを選ぶ　Space・Enter：押す　F1：このヘルプ\nEsc：閉じる",
        " /home/someone/.config/zorubaton/ZOR.ini",
        "averyveryverylongwordwithoutanyspaceatallthatmustbebrokensomewhere and more",
        "  leading and   inner   spaces  ",
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
    // Many lines each, so the part measured for a line is seldom the whole rest.
    const std::string long_texts[] = {
        repeated("2026/12/20 12:00:00 ", 2000),
        repeated("2026/12/20-12:00:00-", 2000),
        repeated("ハイスコア抹消 OK ", 2000),
        repeated("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii", 2000),
        // Wide lines, then narrow ones that hold many times as many characters.
        repeated("ＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷ", 300) + repeated(".", 2000),
    };
    const int widths[] = {1, 30, 120, 249, 600};
    for (const char* family : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック"})
        for (int scale : {1, 4}) {
            const FitCount f = fonts_.fit(Font{family, 9}, scale);
            auto same = [&](const std::string& text, int width) {
                SCOPED_TRACE(std::string(family) + " scale " + std::to_string(scale) + " width " +
                             std::to_string(width) + ": " + text.substr(0, 40));
                EXPECT_EQ(layout_lines(f, text, width * scale),
                          reference_layout(f, text, width * scale));
            };
            for (const std::string& text : texts)
                for (int width : widths) same(text, width);
            for (const std::string& text : long_texts)
                for (int width : {30, 249}) same(text, width);
        }
}

// A text as long as the one that froze the list, laid out whole: every line fits, and the lines
// hold the text but for the spaces at the breaks.
TEST_F(TextLayout, ALongTextIsLaidOutWholeAndRight) {
    const Font font{"ＭＳ ゴシック", 9};
    const FitCount f = fonts_.fit(font, 4);
    const std::string text = repeated("2026/12/20 12:00:00 ハイスコア", 260'000);
    const int width = 249 * 4;
    const std::vector<std::string> lines = layout_lines(f, text, width);
    ASSERT_GT(lines.size(), 1000u);
    std::string joined;
    for (const std::string& line : lines) {
        const int w = fonts_.width(font, 4, line);
        ASSERT_GE(w, 0);
        EXPECT_LE(w, width) << line;
        EXPECT_NE(line.front(), ' ');
        joined += line;
    }
    std::string without_spaces;
    for (char c : text)
        if (c != ' ') without_spaces += c;
    std::string joined_without_spaces;
    for (char c : joined)
        if (c != ' ') joined_without_spaces += c;
    EXPECT_EQ(joined_without_spaces, without_spaces);
    // Asked for the first lines only, it gives those.
    const std::vector<std::string> first = layout_lines(f, text, width, 7);
    ASSERT_EQ(first.size(), 7u);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), lines.begin()));
}

// Glyphs far narrower than the first guess at a line's length: '.' a pixel, the rest ten, as
// each counts alone. The part measured must grow until the line ends inside it.
TEST(TextLayoutNarrowGlyphs, LinesLongerThanTheFirstGuessAreWholeLines) {
    const FitCount fit = [](const char* text, int width, int& count) {
        int x = 0;
        count = 0;
        for (const char* p = text; *p; ++p) {
            if ((static_cast<unsigned char>(*p) & 0xC0) == 0x80) continue;
            x += *p == '.' ? 1 : 10;
            if (x > width) break;
            ++count;
        }
        return true;
    };
    const std::string texts[] = {
        repeated(".", 5000),
        "ab" + repeated(".", 3000) + "ハイスコア" + repeated(".", 3000),
        repeated("ＷＷＷＷＷＷＷＷＷＷ", 300) + repeated(".", 4000),
        repeated(". ", 4000),
    };
    for (const std::string& text : texts)
        for (int width : {40, 400, 1000}) {
            SCOPED_TRACE(std::to_string(width) + ": " + text.substr(0, 20));
            EXPECT_EQ(layout_lines(fit, text, width), reference_layout(fit, text, width));
        }
}

}  // namespace
}  // namespace zor
