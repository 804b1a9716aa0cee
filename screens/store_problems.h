// Telling the player, in the window, what went wrong with the settings file.
#pragma once

#include <vector>

#include "platform/formats/language.h"
#include "platform/os/settings_store.h"

namespace zor {

class Host;

// The problems as one text for a message box, in the language the run was given; empty when
// none.
std::string store_problems_text(const std::vector<StoreProblem>& problems, Language language);

// Shows in one box whatever the store met since it was last asked; nothing when all is well.
void tell_store_problems(Host& host, SettingsStore& store);

}  // namespace zor
