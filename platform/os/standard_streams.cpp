/*
 * Checks descriptors 0 to 2 in rising order, so a gap is filled before a higher one is looked at.
 */
#include "platform/os/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zor {

ClosedStreams guard_standard_streams() {
    ClosedStreams closed;
    bool* flags[] = {&closed.input, &closed.output, &closed.error};
    for (int fd = 0; fd < 3; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        *flags[fd] = true;
        // The lowest free descriptor is the one just found closed.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // If another number came back, dup2 moves the null device to fd and the spare is closed.
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    return closed;
}

}  // namespace zor
