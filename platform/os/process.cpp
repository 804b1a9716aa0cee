#include "platform/os/process.h"

#if !defined(_WIN32)
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#else
#include <process.h>
#endif

namespace zor {

long current_process_id() {
#if !defined(_WIN32)
    return static_cast<long>(getpid());
#else
    return static_cast<long>(_getpid());
#endif
}

bool process_may_be_alive(long pid) {
#if !defined(_WIN32)
    if (pid <= 0 || static_cast<long>(static_cast<pid_t>(pid)) != pid) return true;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
#else
    (void)pid;
    return true;  // not yet told apart here: left-overs stay
#endif
}

}  // namespace zor
