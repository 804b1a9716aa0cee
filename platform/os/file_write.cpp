/*
 * Writes a whole buffer through one descriptor and reports the first error met. The path is
 * removed after a failure only if the descriptor proved to be a regular file, so a device or pipe
 * stays.
 */
#include "platform/os/file_write.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "platform/formats/port_messages.h"
#include "platform/os/file_calls.h"

namespace zor {
namespace {

std::string error_text(int error) {
    return std::generic_category().message(error);
}

}  // namespace

bool write_whole_file(const std::string& path, std::string_view bytes, std::string& why,
                      WriteTo to) {
    const int fd = to == WriteTo::new_file ? open_new_for_writing(path) : open_for_writing(path);
    if (fd < 0) {
        why = errno == EEXIST ? message(Message::file_never_replaced) : error_text(errno);
        return false;
    }
    struct stat st;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const std::ptrdiff_t n = write_some(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno, so it is told as a full disk instead of
            // looping forever.
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Some errors surface only at close; an earlier one is kept as the cause.
    if (close_file(fd) != 0 && error == 0) error = errno;
    if (error == 0) return true;
    why = error_text(error);
    if (regular) remove_file(path.c_str());
    return false;
}

}  // namespace zor
