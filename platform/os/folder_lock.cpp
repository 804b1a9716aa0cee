#include "platform/os/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/formats/port_messages.h"
#include "platform/os/file_system.h"
#include "platform/os/paths.h"

namespace zor {
namespace {

std::string limit_text(std::chrono::milliseconds limit) {
    if (limit.count() % 1000 == 0) return std::to_string(limit.count() / 1000) + " s";
    return std::to_string(limit.count()) + " ms";
}

}  // namespace

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds limit) {
    const std::string path = join_path(folder, kFolderLockFile);
    // Never through a link: the lock file is created where the folder is, and nowhere else.
    constexpr int kFlags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
    int error = errno;
    if (fd < 0 && error == EACCES) {
        // Another user's lock file, or a folder not ours to write: flock needs no more.
        fd = open(path.c_str(), O_RDONLY | kFlags);
        if (fd < 0 && errno != ENOENT) error = errno;
    }
    if (fd < 0) {
        if (error == EACCES || error == EROFS) {
            // No lock file can be made where no save can make its temporary either: there is
            // nothing to take turns on, and the save tells its own failure.
            held_ = true;
            return;
        }
        problem_ = message(Message::lock_file_cannot_open, {path, error_text(error)});
        return;
    }
    lock_ = fd;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK) {
            if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS) {
                // A file system without locks: nothing can take turns there, as before.
                held_ = true;
                return;
            }
            problem_ = message(Message::lock_cannot_lock, {path, error_text(error)});
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::microseconds(4000));
    }
    problem_ = message(Message::lock_held_by_another, {path, limit_text(limit)});
}

FolderLock::~FolderLock() {
    if (lock_ >= 0) close(static_cast<int>(lock_));  // closing lets the lock go
}

bool FolderLock::held() const {
    return held_;
}

const std::string& FolderLock::problem() const {
    return problem_;
}

}  // namespace zor
