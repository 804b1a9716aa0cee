// The port's own messages: each in both languages with the same parts, and the language the
// locale and the player's choice give them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/formats/port_messages.h"

namespace zor {
namespace {

// Checks the message texts through two calls: message_in, which is told the language, and message,
// which uses the language set beforehand. One test walks all ids and compares the two languages by
// the places they contain; another fills chosen messages and compares whole sentences. The last
// sets the locale's language and the player's choice, which outlive a single call, so it has to
// put them back when done.
constexpr Language J = Language::Japanese, E = Language::English;

// The "{n}" places a text has, as many times as it has each.
std::multiset<char> places(const std::string& text) {
    // A multiset, so a place used twice must be used twice in the other language too: "{1} {2}
    // {1}" gives 1, 1, 2.
    std::multiset<char> found;
    // Adding 2 to i, not subtracting it from the unsigned size, keeps texts shorter than three
    // characters from wrapping round; they give an empty set.
    for (std::size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '{' && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}')
            found.insert(text[i + 1]);
    return found;
}

std::string raw(Language language, int id) {
    // The parts named by their own places, so that the text shows where each one went.
    return message_in(language, static_cast<Message>(id),
                      {"{1}", "{2}", "{3}", "{4}", "{5}", "{6}", "{7}", "{8}", "{9}"});
}

TEST(PortMessages, EveryMessageHasBothLanguagesWithTheSameParts) {
    // Ids are cast straight to Message, so this relies on the values running from 0 to
    // kMessageCount - 1 without gaps.
    for (int id = 0; id < kMessageCount; ++id) {
        const std::string en = raw(E, id), ja = raw(J, id);
        EXPECT_FALSE(en.empty()) << id;
        EXPECT_NE(en, ja) << id << ": not told in Japanese";
        EXPECT_EQ(places(en), places(ja)) << id << ": " << en << " / " << ja;
        // English stays plain ASCII for the scripts and logs that read it.
        for (const char c : en) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << id;
        // The cast matters where char is signed: a UTF-8 byte such as 0xE3 would be negative and
        // slip under this limit, but as 227 it fails.
        for (const char c : en) EXPECT_LT(static_cast<unsigned char>(c), 0x7F) << id << ": " << en;
    }
}

// Tune_too_dense puts its parts in opposite orders in the two languages, and the "{2}" inside
// cannot_play's path must come out untouched, not filled with the second part.
TEST(PortMessages, PartsGoWhereEachLanguagePutsThem) {
    const struct {
        Message id;
        std::initializer_list<std::string_view> parts;
        Language language;
        const char* expected;
    } cases[] = {
        {Message::unknown_option,
         {"--bogus"},
         E,
         "unknown option --bogus (zorubaton --help lists the options)"},
        {Message::unknown_option,
         {"--bogus"},
         J,
         "--bogus というオプションはありません（zorubaton --help でオプションの一覧が出ます）"},
        {Message::scale_does_not_fit,
         {"4", "1024", "768", "2"},
         E,
         "--scale 4 does not fit the desktop (1024x768 usable); using 2"},
        {Message::scale_does_not_fit,
         {"4", "1024", "768", "2"},
         J,
         "--scale 4 はデスクトップ（使える広さ 1024x768）に収まらないので、2 にします"},
        {Message::tune_too_dense,
         {"1024", "100"},
         E,
         "more than 1024 events within 100 ms, too dense for the synth"},
        {Message::tune_too_dense,
         {"1024", "100"},
         J,
         "100 ms のうちに 1024 を超えるイベントがあり、シンセサイザーには多すぎます"},
        {Message::settings_damaged_not_moved,
         {"/c/ZOR.ini", "line 3", "Read-only file system"},
         E,
         "settings file /c/ZOR.ini is damaged (line 3) and could not be moved to "
         "/c/ZOR.ini.corrupt-N: Read-only file system"},
        {Message::cannot_play,
         {"/m/{2}.wav", "no such file"},
         E,
         "cannot play /m/{2}.wav: no such file"},
        {Message::no_display,
         {},
         J,
         "画面がありません（DISPLAY も WAYLAND_DISPLAY も設定されていません）。デスクトップの"
         "セッションから起動するか、--headless を使ってください"},
        {Message::now_wrong, {"soon"}, E, "--now wants \"YYYY/MM/DD HH:MM:SS\", not \"soon\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(message_in(c.language, c.id, c.parts), c.expected) << c.expected;
}

TEST(PortMessages, TheLocaleGivesTheLanguageAndThePlayersChoiceWins) {
    const struct {
        Language locale;
        std::optional<Language> chosen;
        const char* expected;
    } cases[] = {
        {J, std::nullopt, "{1} を読めません"},
        {E, std::nullopt, "cannot read {1}"},
        {J, E, "cannot read {1}"},
        {E, J, "{1} を読めません"},
    };
    // Both settings are written for each case, so no choice carries over from the case before.
    for (const auto& c : cases) {
        set_locale_message_language(c.locale);
        set_chosen_message_language(c.chosen);
        EXPECT_EQ(message(Message::cannot_read, {"{1}"}), c.expected);
    }
    set_chosen_message_language(std::nullopt);
    set_locale_message_language(E);
}

}  // namespace
}  // namespace zor
