// The language of what the port adds, as the player's system asks for it.
#pragma once

#include "platform/formats/language.h"

namespace zor {

// The first of the locale variables that is set decides (LC_ALL, LC_MESSAGES, LANG, as POSIX
// ranks them); `unnamed` where it names no language ("C") or none is set.
Language language_of_locale_variables(Language unnamed);

// As the variables ask; where they name no language, the system's own: on Windows the
// player's display language, elsewhere English.
Language system_language();

}  // namespace zor
