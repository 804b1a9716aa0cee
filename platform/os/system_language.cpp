/*
 * Goes by the locale variables alone and settles on English where they name no language.
 */
#include "platform/os/system_language.h"

namespace zor {

Language system_language() {
    return language_of_locale_variables(Language::English);
}

}  // namespace zor
