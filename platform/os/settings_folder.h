// Where the per-user settings live.
#pragma once

#include <string>

namespace zor {

// $XDG_CONFIG_HOME/zorubaton when that is set and absolute, else <home>/.config/zorubaton with
// the home from $HOME, or from the password database when $HOME is unset or empty. Empty when
// there is no usable home (none at all, or a relative one): the working folder is no place for
// them, so nothing is saved.
std::string default_store_folder();

}  // namespace zor
