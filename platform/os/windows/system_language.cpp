#include "platform/os/system_language.h"

#include <windows.h>

namespace zor {

Language system_language() {
    // Windows keeps no locale in the environment: a variable there was set on purpose.
    return language_of_locale_variables(PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE
                                            ? Language::Japanese
                                            : Language::English);
}

}  // namespace zor
