#include "platform/os/file_calls.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

#include "platform/os/windows/system_text.h"

namespace zor {
namespace {

// A virus scanner or an indexer opens a file just written, for tens of milliseconds at a time;
// a move over it is denied meanwhile. Within this bound the move is tried again.
constexpr std::chrono::milliseconds kHeldFileLimit{2000};
constexpr std::chrono::milliseconds kHeldFileRetry{10};

bool held_by_another_program(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_LOCK_VIOLATION;
}

bool folder_at(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int open_for_reading(const std::string& path) {
    const std::wstring name = wide_text(path);
    const int fd = _wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    // A folder cannot be opened at all here; say what it is, as fstat would elsewhere.
    if (fd < 0 && errno == EACCES && folder_at(name)) errno = EISDIR;
    return fd;
}

int open_for_writing(const std::string& path) {
    const std::wstring name = wide_text(path);
    const int fd = _wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0 && errno == EACCES && folder_at(name)) errno = EISDIR;
    return fd;
}

int open_new_for_writing(const std::string& path) {
    // _O_EXCL fails on anything there, a link included, and makes no file through one.
    const std::wstring name = wide_text(path);
    return _wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

std::ptrdiff_t write_some(int fd, const char* data, std::size_t size) {
    const unsigned count = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
    return _write(fd, data, count);
}

int sync_file(int fd) {
    return _commit(fd);
}

int close_file(int fd) {
    return _close(fd);
}

int remove_file(const char* path) {
    return _wunlink(wide_text(path).c_str());
}

int link_file(const char* from, const char* to) {
    if (CreateHardLinkW(wide_text(to).c_str(), wide_text(from).c_str(), nullptr)) return 0;
    errno_from_last_error();
    return -1;
}

int replace_file(const char* from, const char* to) {
    const std::wstring source = wide_text(from), target = wide_text(to);
    const auto deadline = std::chrono::steady_clock::now() + kHeldFileLimit;
    for (;;) {
        if (MoveFileExW(source.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        const DWORD error = GetLastError();
        if (!held_by_another_program(error) || folder_at(target) ||
            std::chrono::steady_clock::now() >= deadline) {
            SetLastError(error);
            errno_from_last_error();
            return -1;
        }
        std::this_thread::sleep_for(kHeldFileRetry);
    }
}

int sync_folder(const std::string&) {
    // A folder has no handle to flush here; the write-through move has put its entry on disk.
    return 0;
}

bool folder_entries(const std::string& folder, std::vector<std::string>& names) {
    const std::wstring pattern = wide_text(folder.empty() ? std::string(".") : folder) + L"\\*";
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        const std::string name = utf8_text(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

}  // namespace zor
