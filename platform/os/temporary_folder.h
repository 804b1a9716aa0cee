// Folders of the program's own that last one run: where they go, and making one no other run
// can take.
#pragma once

#include <string>

namespace zor {

struct TemporaryBase {
    std::string path;
    std::string variable;  // the environment variable that named it, when one did
};

// $TMPDIR when set, else /tmp; on Windows the user's temporary folder (%TMP%, %TEMP%).
TemporaryBase temporary_base();

// `path` ends in "XXXXXX", which is replaced by what makes a new folder only this user can
// enter; false with errno set when none could be made.
bool make_unique_folder(std::string& path);

// A folder itself (never a link to one) that belongs to the user running this program.
bool is_own_folder(const std::string& path);

}  // namespace zor
