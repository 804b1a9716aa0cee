/*
 * Converts text between UTF-8 and UTF-16 and turns the thread's last Windows error into errno.
 * Both conversions ask the API for the size first, then fill a string of exactly that size. Empty
 * input and a failed sizing call both give an empty string.
 */
#include "platform/os/windows/system_text.h"

#include <windows.h>

#include <cerrno>
#include <cwchar>

namespace zor {

std::wstring wide_text(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // The explicit length keeps the terminator out of n and lets embedded nulls through: the two
    // UTF-8 bytes of é give n = 1.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
    return wide;
}

std::string utf8_text(const wchar_t* wide) {
    // Needs a non-null, terminated string, since the length is found by scanning for the
    // terminator.
    const int size = static_cast<int>(std::wcslen(wide));
    if (size == 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, size, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

void errno_from_last_error() {
    // Must run straight after the failed call, because a later API call may overwrite the thread's
    // error.
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            errno = ENOENT;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            errno = EACCES;
            break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            errno = EEXIST;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            errno = ENOSPC;
            break;
        case ERROR_NOT_SAME_DEVICE:
            errno = EXDEV;
            break;
        case ERROR_DIR_NOT_EMPTY:
            errno = ENOTEMPTY;
            break;
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_PARAMETER:
            errno = EINVAL;
            break;
        case ERROR_FILENAME_EXCED_RANGE:
            errno = ENAMETOOLONG;
            break;
        case ERROR_WRITE_PROTECT:
            errno = EROFS;
            break;
        case ERROR_INVALID_FUNCTION:
        case ERROR_NOT_SUPPORTED:
            errno = ENOTSUP;
            break;
        case ERROR_TOO_MANY_LINKS:
            errno = EMLINK;
            break;
        // Codes not listed become EIO, even ERROR_SUCCESS, so this is meaningful only after a
        // failure.
        default:
            errno = EIO;
            break;
    }
}

}  // namespace zor
