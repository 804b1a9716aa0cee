/*
 * Finds the base for temporary files, creates a randomly named folder and tests whether a path is
 * a real directory.
 */
#include "platform/os/temporary_folder.h"

#include <windows.h>

#include <cerrno>
#include <random>

#include "platform/os/windows/system_text.h"

namespace zor {

TemporaryBase temporary_base() {
    wchar_t buffer[MAX_PATH + 2];
    const DWORD n = GetTempPathW(MAX_PATH + 2, buffer);
    // A result above 261 is the buffer size needed, not a path length.
    if (n == 0 || n > MAX_PATH + 1) return {".", ""};
    std::string path = utf8_text(buffer);
    if (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return {path, "TEMP"};
}

bool make_unique_folder(std::string& path) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::minstd_rand pick(seed());
    // The last six characters are overwritten, so the path must have at least six.
    const std::size_t at = path.size() - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t i = at; i < path.size(); ++i) path[i] = kLetters[pick() % 36];
        // Inside the user's own temporary folder, whose access list is the user's alone.
        if (CreateDirectoryW(wide_text(path).c_str(), nullptr)) return true;
        // Only a name clash is retried; after 100 clashes errno becomes EEXIST.
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    errno_from_last_error();
    return false;
}

bool is_own_folder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide_text(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace zor
