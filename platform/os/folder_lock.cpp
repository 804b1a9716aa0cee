#include "platform/os/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/os/file_system.h"

namespace zor {
namespace {

constexpr std::chrono::milliseconds kRetry{5};

}  // namespace

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds limit) {
    // Here the folder itself takes the lock, so that nothing is added to it.
    const std::string path = folder.empty() ? "." : folder;
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        problem_ = "cannot open " + path + ": " + error_text(errno);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lock_ = fd;
            return;
        }
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            problem_ = "cannot lock " + path + ": " + error_text(error);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            problem_ =
                "another copy holds " + path + " for over " + std::to_string(limit.count()) + " ms";
            break;
        }
        std::this_thread::sleep_for(kRetry);
    }
    close(fd);
}

FolderLock::~FolderLock() {
    if (lock_ >= 0) close(static_cast<int>(lock_));  // closing lets the lock go
}

bool FolderLock::held() const {
    return lock_ >= 0;
}

const std::string& FolderLock::problem() const {
    return problem_;
}

}  // namespace zor
