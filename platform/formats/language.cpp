/*
 * Picks Japanese or English from the part of a locale name before the first "_", "-", "." or "@";
 * in a list, the first non-empty name decides alone.
 */
#include "platform/formats/language.h"

#include <initializer_list>

namespace zor {

Language language_of_locale(std::string_view locale, Language unnamed) {
    const std::string_view code = locale.substr(0, locale.find_first_of("_-.@"));
    if (code.empty() || code == "C" || code == "POSIX") return unnamed;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    // Either case counts, but only as the whole code: "JA" matches, "jav" does not.
    const bool japanese = code.size() == 2 && lower(code[0]) == 'j' && lower(code[1]) == 'a';
    return japanese ? Language::Japanese : Language::English;
}

Language language_of_locales(std::initializer_list<const char*> names, Language unnamed) {
    for (const char* name : names)
        if (name && *name) return language_of_locale(name, unnamed);
    return unnamed;
}

}  // namespace zor
