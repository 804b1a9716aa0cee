/*
 * Chooses and makes temporary folders through POSIX calls; an empty TMPDIR counts as unset.
 */
#include "platform/os/temporary_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace zor {

TemporaryBase temporary_base() {
    const char* env = std::getenv("TMPDIR");
    if (env && *env) return {env, "TMPDIR"};
    return {"/tmp", ""};
}

bool make_unique_folder(std::string& path) {
    // mkdtemp writes the chosen name over the X's in place, so `path` then names the new folder.
    return mkdtemp(path.data()) != nullptr;
}

bool is_own_folder(const std::string& path) {
    struct stat st;
    // lstat looks at a link itself, so a link to a folder fails S_ISDIR.
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

}  // namespace zor
