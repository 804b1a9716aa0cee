// The two languages of what the port adds to the game (its help, its messages, its command
// line's help); the game's own texts are Japanese in both.
#pragma once

#include <initializer_list>
#include <string_view>

namespace zor {

enum class Language { Japanese, English };

// The language a locale name asks for, as POSIX ("ja_JP.UTF-8") and browsers ("ja-JP", "en")
// spell them: Japanese for a Japanese one, English for any other language; `unnamed` where the
// name gives no language ("", "C", "POSIX", "C.UTF-8").
Language language_of_locale(std::string_view locale, Language unnamed);

// The language of the first locale name that is set and not empty, in the order given (for
// POSIX: LC_ALL, LC_MESSAGES, LANG); `unnamed` where that one names no language or none is set.
Language language_of_locales(std::initializer_list<const char*> names, Language unnamed);

}  // namespace zor
