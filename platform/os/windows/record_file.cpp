/*
 * Opens a file for recording and writes bytes to it, refusing links and whatever is not a regular
 * disk file. open() checks the handle it has just opened rather than the path, so what was checked
 * is what gets written. Every failure gives its reason in `why`, and the descriptor belongs to the
 * RecordFile, whose destructor closes it.
 */
#include "platform/os/record_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "platform/formats/port_messages.h"
#include "platform/os/file_system.h"
#include "platform/os/windows/system_text.h"

namespace zor {

std::unique_ptr<RecordFile> RecordFile::open(const std::string& path, bool replace,
                                             std::string& why) {
    // The link itself is opened, never what it names, so that a link is seen and refused.
    const HANDLE file = CreateFileW(wide_text(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                    nullptr, replace ? OPEN_ALWAYS : CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // CREATE_NEW fails this way when the name is taken and `replace` is false, which has its
        // own message.
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
            why = message(Message::record_exists);
        } else {
            errno_from_last_error();
            why = error_text(errno);
        }
        return nullptr;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool regular = GetFileType(file) == FILE_TYPE_DISK &&
                         GetFileInformationByHandle(file, &info) &&
                         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // When `regular` is false `info` may not have been filled in, so its link bit is looked at
    // only after that test.
    if (!regular || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        why = message(regular ? Message::record_is_link : Message::not_a_regular_file);
        CloseHandle(file);
        return nullptr;
    }
    // OPEN_ALWAYS keeps the old contents. They are cut off here, at position 0 of the fresh
    // handle, only after the checks, so that a refused file is left as it was.
    if (replace && !SetEndOfFile(file)) {
        errno_from_last_error();
        why = error_text(errno);
        CloseHandle(file);
        return nullptr;
    }
    // On success the descriptor takes over the handle and _close closes both; only when this fails
    // must the handle be closed directly.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        why = error_text(errno);
        CloseHandle(file);
        return nullptr;
    }
    return std::unique_ptr<RecordFile>(new RecordFile(fd));
}

RecordFile::~RecordFile() {
    _close(fd_);
}

bool RecordFile::write(std::string_view bytes, std::string& why) {
    while (!bytes.empty()) {
        // _write reports its count as an int, so larger data goes in pieces of at most INT_MAX
        // bytes.
        const unsigned count =
            bytes.size() > INT_MAX ? INT_MAX : static_cast<unsigned>(bytes.size());
        const int n = _write(fd_, bytes.data(), count);
        if (n <= 0) {
            // A write that takes nothing sets no errno, so it is reported as a full disk.
            why = error_text(n < 0 ? errno : ENOSPC);
            return false;
        }
        // A short write is carried on: if 4 of 10 bytes were taken, the next round offers the
        // other 6. After a failure, the bytes already written stay in the file.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace zor
