// Where the program's one-line messages (its standard error) reach a player who started it
// without a terminal: on Windows from its shortcut, where they go to a log file in the settings
// folder and the last one before a failing exit is shown in a message box. Where standard error
// leads to a terminal or a file, nothing changes.
#pragma once

#include <string>

namespace zor {

// Sends the messages to "zorubaton.log" in `folder` when nobody would see them otherwise.
void route_messages(const std::string& folder);

// Shows the last message when `status` says the program failed and it went to the log; returns
// `status` for the caller's exit.
int finish_messages(int status);

}  // namespace zor
