#include "platform/os/process.h"

#include <windows.h>

namespace zor {

long current_process_id() {
    return static_cast<long>(GetCurrentProcessId());
}

bool process_may_be_alive(long pid) {
    if (pid <= 0 || static_cast<long>(static_cast<DWORD>(pid)) != pid) return true;
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    // No such process is the only sure "gone"; a process of another user is denied.
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return !ended;
}

}  // namespace zor
