// The language of what the port adds, from a locale name as POSIX and browsers spell it.
#include <gtest/gtest.h>

#include "platform/formats/language.h"

namespace zor {
namespace {

TEST(Language, ALocaleNameGivesItsLanguage) {
    constexpr Language J = Language::Japanese, E = Language::English;
    const struct {
        const char* locale;
        Language unnamed;  // what a name without a language gives
        Language expected;
    } cases[] = {
        {"ja_JP.UTF-8", E, J},
        {"ja_JP.eucJP", E, J},
        {"ja", E, J},
        {"ja-JP", E, J},
        {"JA-jp", E, J},
        {"ja@euro", E, J},
        {"en_US.UTF-8", J, E},
        {"en", J, E},
        {"de_DE", J, E},
        {"jam", J, E},
        {"j", J, E},
        {"zh-Hans-CN", J, E},
        {"", J, J},
        {"", E, E},
        {"C", J, J},
        {"C.UTF-8", E, E},
        {"POSIX", J, J},
    };
    for (const auto& c : cases)
        EXPECT_EQ(language_of_locale(c.locale, c.unnamed), c.expected) << '"' << c.locale << '"';
}

// The first variable set decides; where it names no language, or none is set, the system's
// own (Windows' display language) does.
TEST(Language, TheFirstLocaleSetDecides) {
    constexpr Language J = Language::Japanese, E = Language::English;
    EXPECT_EQ(language_of_locales({"ja_JP.UTF-8", "en_US"}, E), J);
    EXPECT_EQ(language_of_locales({nullptr, "", "ja_JP"}, E), J);
    EXPECT_EQ(language_of_locales({"C", "ja_JP"}, E), E);
    EXPECT_EQ(language_of_locales({"C.UTF-8", "en_US"}, J), J);
    EXPECT_EQ(language_of_locales({nullptr, nullptr, nullptr}, E), E);
    EXPECT_EQ(language_of_locales({nullptr, "", nullptr}, J), J);
    EXPECT_EQ(language_of_locales({"en_GB", "ja_JP"}, J), E);
}

}  // namespace
}  // namespace zor
