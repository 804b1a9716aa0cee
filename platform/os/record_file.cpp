/*
 * Opens a record without blocking, checks what was opened, and only then empties it if replacing.
 * The object owns the descriptor from then until its destructor, and write sends bytes straight to
 * it with no buffer in between.
 */
#include "platform/os/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/formats/port_messages.h"
#include "platform/os/file_system.h"

namespace zor {

std::unique_ptr<RecordFile> RecordFile::open(const std::string& path, bool replace,
                                             std::string& why) {
    // Non-blocking, so that a pipe without a reader is refused instead of waited for.
    const int how = replace ? O_NOFOLLOW : O_EXCL | O_NOFOLLOW;
    // O_TRUNC is left out on purpose: emptying waits until the descriptor is known to be a regular
    // file.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | how | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST)
            why = message(Message::record_exists);
        else if (error == ELOOP)
            why = message(Message::record_is_link);
        else
            why = error_text(error);
        return nullptr;
    }
    struct stat st;
    // Asks about the descriptor, not the path, so the answer holds for what will be written even
    // if the name changes hands.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = message(Message::not_a_regular_file);
        ::close(fd);
        return nullptr;
    }
    if (replace && ftruncate(fd, 0) != 0) {
        why = error_text(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<RecordFile>(new RecordFile(fd));
}

RecordFile::~RecordFile() {
    ::close(fd_);
}

bool RecordFile::write(std::string_view bytes, std::string& why) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            why = message(Message::record_would_block);
            return false;
        }
        if (n <= 0) {
            why = error_text(n < 0 ? errno : ENOSPC);
            return false;
        }
        // The system may take less than offered: if 4 of 10 bytes go, the loop offers the other 6.
        // After a failure the part already taken stays in the file.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace zor
