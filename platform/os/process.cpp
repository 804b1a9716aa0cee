/*
 * Asks about a process with signal 0, which delivers nothing; ids that are not positive or
 * overflow pid_t count as alive.
 */
#include "platform/os/process.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace zor {

long current_process_id() {
    return static_cast<long>(getpid());
}

bool process_may_be_alive(long pid) {
    if (pid <= 0 || static_cast<long>(static_cast<pid_t>(pid)) != pid) return true;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace zor
