/*
 * Hands LC_ALL, LC_MESSAGES and LANG, null where unset, to language_of_locales in that order.
 */
#include <cstdlib>

#include "platform/os/system_language.h"

namespace zor {

Language language_of_locale_variables(Language unnamed) {
    return language_of_locales(
        {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")}, unnamed);
}

}  // namespace zor
