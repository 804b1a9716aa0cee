#include "platform/os/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zor {
namespace {

std::string error_text(int error) {
    return std::generic_category().message(error);
}

}  // namespace

bool write_whole_file(const std::string& path, std::string_view bytes, std::string& why,
                      WriteTo to) {
    const int how = to == WriteTo::new_file ? O_EXCL | O_NOFOLLOW : O_TRUNC;
    const int fd =
        open(path.c_str(), O_WRONLY | O_CREAT | how | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int error = errno;
        why = error == EEXIST ? "something is there already, and it is never replaced"
                              : error_text(error == ENXIO ? EPIPE : error);
        return false;
    }
    // Non-blocking only for the open: a reader on a pipe is then waited for as usual.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    struct stat st;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return true;
    why = error_text(error);
    if (regular) unlink(path.c_str());
    return false;
}

}  // namespace zor
