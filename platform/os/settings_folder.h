// Where the per-user settings live.
#pragma once

#include <string>

namespace zor {

// $XDG_CONFIG_HOME/zorubaton when that is set and absolute, else ~/.config/zorubaton
// (home from $HOME, else the password database), else ./zorubaton-settings.
std::string default_store_folder();

}  // namespace zor
