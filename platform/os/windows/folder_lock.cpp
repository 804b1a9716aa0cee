/*
 * Holds a lock on a folder for as long as the object lives, by locking one byte of a lock file
 * inside it. The constructor tries until it succeeds, meets an error that waiting will not cure,
 * or runs out of time; it ends either with held_ set and the open handle in lock_, or with the
 * reason in problem_. The destructor closes the handle, which gives up the lock.
 */
#include "platform/os/folder_lock.h"

#include <windows.h>

#include <cerrno>
#include <thread>

#include "platform/formats/port_messages.h"
#include "platform/os/file_system.h"
#include "platform/os/paths.h"
#include "platform/os/windows/system_text.h"

namespace zor {
namespace {

constexpr std::chrono::milliseconds kRetry{5};

HANDLE handle_of(std::intptr_t lock) {
    return reinterpret_cast<HANDLE>(lock);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds limit) {
    const std::string path = join_path(folder, kFolderLockFile);
    const std::wstring name = wide_text(path);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Shared opening, so that a scanner reading the file never keeps a copy out; the lock
        // is the byte range below, which the system lets go when the handle closes or the
        // process ends.
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Read straight after the open, before another call can overwrite it; it matters only when
        // the open failed.
        DWORD error = GetLastError();
        if (file != INVALID_HANDLE_VALUE) {
            // The zeroed offset and the length of 1 make every copy compete for the same byte, the
            // file's first.
            OVERLAPPED at{};
            if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                           &at)) {
                lock_ = reinterpret_cast<std::intptr_t>(file);
                held_ = true;
                return;
            }
            // Saved before CloseHandle, which may set a last error of its own.
            error = GetLastError();
            CloseHandle(file);
        }
        // These errors mean that someone else has the file or the byte for now, so another try may
        // succeed; others are reported without waiting.
        const bool busy = error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION ||
                          error == ERROR_IO_PENDING;
        if (!busy) {
            // errno_from_last_error works from the thread's last error, so the saved one is put
            // back first.
            SetLastError(error);
            errno_from_last_error();
            problem_ = message(Message::lock_cannot_lock, {path, error_text(errno)});
            return;
        }
        // Tested after an attempt, so even a limit of zero tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            problem_ = message(Message::lock_held_by_another,
                               {path, std::to_string(limit.count()) + " ms"});
            return;
        }
        std::this_thread::sleep_for(kRetry);
    }
}

FolderLock::~FolderLock() {
    // -1 stands for no handle; failed attempts have closed theirs in the loop.
    if (lock_ != -1) CloseHandle(handle_of(lock_));
}

bool FolderLock::held() const {
    return held_;
}

const std::string& FolderLock::problem() const {
    return problem_;
}

}  // namespace zor
