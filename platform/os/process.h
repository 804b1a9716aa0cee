// The running process and its siblings, for cleaning what dead runs left behind.
#pragma once

namespace zor {

long current_process_id();
// False only when the system says no process has this id; a process of another user counts
// as alive, so nothing of a live run is ever taken for left-overs.
bool process_may_be_alive(long pid);

}  // namespace zor
