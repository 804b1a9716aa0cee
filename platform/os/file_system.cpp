/*
 * Wraps POSIX path calls, with failures told by the return value and, where there is a `why`, in
 * words. make_folders asks is_folder whether a name already there will do, and move_aside asks
 * path_exists before a rename, which would replace its target.
 */
#include "platform/os/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/formats/port_messages.h"

namespace zor {

bool path_exists(const std::string& path) {
    struct stat st;
    // An error other than ENOENT counts as present, so move_aside skips a name it cannot examine.
    return lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

bool is_regular_file(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool make_folders(const std::string& folder, std::string& why) {
    if (folder.empty()) return true;
    for (std::size_t end = 1; end <= folder.size(); ++end) {
        // Stops at each slash and at the end: "a/b" tries "a", then "a/b". Folders made before a
        // failure stay.
        if (end < folder.size() && folder[end] != '/') continue;
        const std::string prefix = folder.substr(0, end);
        if (prefix.back() == '/') continue;
        if (mkdir(prefix.c_str(), 0700) == 0) continue;
        const int error = errno;
        if (error == EEXIST && is_folder(prefix)) continue;
        why = error == EEXIST ? message(Message::folder_not_a_folder, {prefix})
                              : message(Message::folder_cannot_create, {prefix, error_text(error)});
        return false;
    }
    return true;
}

bool move_aside(const std::string& path, std::string& moved_to, std::string& why) {
    for (int n = 1; n < 10000; ++n) {
        const std::string candidate = path + ".corrupt-" + std::to_string(n);
        // link() refuses to replace, so a file appearing meanwhile is safe.
        if (link(path.c_str(), candidate.c_str()) == 0) {
            // Both names now lead to the same file. If the old one cannot go, the new one is taken
            // back, and errno is put into words before that second unlink can change it.
            if (unlink(path.c_str()) == 0) {
                moved_to = candidate;
                return true;
            }
            why = error_text(errno);
            unlink(candidate.c_str());
            return false;
        }
        if (errno == EEXIST) continue;
        // Folders and file systems without hard links: check, then rename.
        if (path_exists(candidate)) continue;
        if (rename(path.c_str(), candidate.c_str()) == 0) {
            moved_to = candidate;
            return true;
        }
        why = error_text(errno);
        return false;
    }
    why = message(Message::too_many_damaged_copies);
    return false;
}

int create_exclusive(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace zor
