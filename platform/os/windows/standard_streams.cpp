#include "platform/os/standard_streams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace zor {

ClosedStreams guard_standard_streams() {
    ClosedStreams closed;
    bool* flags[] = {&closed.input, &closed.output, &closed.error};
    for (int fd = 0; fd < 3; ++fd) {
        if (_get_osfhandle(fd) == -1) {
            *flags[fd] = true;
            const int opened = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
            if (opened >= 0 && opened != fd) {
                _dup2(opened, fd);
                _close(opened);
            }
        }
        // Bytes as written: the headless driver's lines end in "\n" here too.
        _setmode(fd, _O_BINARY);
    }
    return closed;
}

}  // namespace zor
