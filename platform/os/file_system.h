// The few calls on paths that the settings files need, on the system's own interface, with
// errno left as the call set it for the caller's message.
#pragma once

#include <string>

namespace zor {

// errno as words, "Permission denied".
std::string error_text(int error);

// Something is there (a dangling link counts), or it cannot be told.
bool path_exists(const std::string& path);
bool is_regular_file(const std::string& path);  // not following a link
bool is_folder(const std::string& path);        // following links

// Makes every missing folder of `folder` (mode 0700); false with the reason otherwise.
bool make_folders(const std::string& folder, std::string& why);

// Moves `path` to the first free "<path>.corrupt-N"; never replaces anything there.
bool move_aside(const std::string& path, std::string& moved_to, std::string& why);

// Opens a new file for writing, mode 0600; -1 if anything is already there.
int create_exclusive(const std::string& path);

// Removes "<file>.tmp-PID" and "<file>.tmp-PID.bak" in `folder` whose process has gone: what
// saves of killed runs left. Only regular files; never those of a live process.
void remove_save_leftovers(const std::string& folder, const std::string& file);

}  // namespace zor
