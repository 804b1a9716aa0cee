/*
 * Looks at paths, makes folders, moves damaged files aside and creates new files through the wide
 * Windows calls, turning the UTF-8 path into wide text for each call. Where a Win32 call fails and
 * a reason is wanted, its last error is first turned into errno and then worded by error_text, so
 * nothing that could change either may come between.
 */
#include "platform/os/file_system.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "platform/formats/port_messages.h"
#include "platform/os/windows/system_text.h"

namespace zor {
namespace {

DWORD attributes_of(const std::string& path) {
    return GetFileAttributesW(wide_text(path).c_str());
}

bool separator(char c) {
    return c == '\\' || c == '/';
}

// Where the folders to make begin: past "C:\" or "\\server\share\".
std::size_t root_length(const std::string& folder) {
    // "C:\a" gives 3; "C:a" gives 2, since it is relative to the drive's current folder.
    if (folder.size() >= 2 && folder[1] == ':')
        return folder.size() > 2 && separator(folder[2]) ? 3 : 2;
    if (folder.size() >= 2 && separator(folder[0]) && separator(folder[1])) {
        // In "\\server\share\x" the searches stop at 8 and then 14, giving 15. A bare
        // "\\server\share" is all root, so its whole length is returned.
        std::size_t at = folder.find_first_of("\\/", 2);
        if (at != std::string::npos) at = folder.find_first_of("\\/", at + 1);
        return at == std::string::npos ? folder.size() : at + 1;
    }
    return separator(folder[0]) ? 1 : 0;
}

}  // namespace

bool path_exists(const std::string& path) {
    if (attributes_of(path) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = GetLastError();
    // Only the two "not found" errors prove absence; a path that may not be looked at counts as
    // existing.
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

bool is_regular_file(const std::string& path) {
    const DWORD attributes = attributes_of(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes &
             (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

bool is_folder(const std::string& path) {
    const DWORD attributes = attributes_of(path);
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so it must be ruled out
    // first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool make_folders(const std::string& folder, std::string& why) {
    if (folder.empty()) return true;
    // Starting one past the root keeps the root itself from being created. For "C:\a\b" the
    // prefixes tried are "C:\a" and then "C:\a\b", parents before children.
    for (std::size_t end = root_length(folder) + 1; end <= folder.size(); ++end) {
        if (end < folder.size() && !separator(folder[end])) continue;
        const std::string prefix = folder.substr(0, end);
        // A doubled or trailing separator gives a prefix ending in one, whose folder has been
        // dealt with already.
        if (separator(prefix.back())) continue;
        if (CreateDirectoryW(wide_text(prefix).c_str(), nullptr)) continue;
        errno_from_last_error();
        // Copied because is_folder below makes further system calls, which may change errno.
        const int error = errno;
        // A folder already there is success, also when another process made it a moment ago.
        if (error == EEXIST && is_folder(prefix)) continue;
        why = error == EEXIST ? message(Message::folder_not_a_folder, {prefix})
                              : message(Message::folder_cannot_create, {prefix, error_text(error)});
        return false;
    }
    return true;
}

bool move_aside(const std::string& path, std::string& moved_to, std::string& why) {
    const std::wstring from = wide_text(path);
    // Takes the first free number: with ".corrupt-1" and ".corrupt-2" present the file becomes
    // ".corrupt-3". Any failure other than a taken name ends the search at once.
    for (int n = 1; n < 10000; ++n) {
        const std::string candidate = path + ".corrupt-" + std::to_string(n);
        // Without MOVEFILE_REPLACE_EXISTING the move refuses to replace, so a file appearing
        // meanwhile is safe.
        if (MoveFileExW(from.c_str(), wide_text(candidate).c_str(), 0)) {
            moved_to = candidate;
            return true;
        }
        errno_from_last_error();
        if (errno == EEXIST) continue;
        why = error_text(errno);
        return false;
    }
    why = message(Message::too_many_damaged_copies);
    return false;
}

int create_exclusive(const std::string& path) {
    // _O_EXCL makes the check for an existing file and the creation one step, so of two callers
    // only one gets a descriptor.
    return _wopen(wide_text(path).c_str(),
                  _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

}  // namespace zor
