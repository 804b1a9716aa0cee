// The system's local time zone, the one call of the dates that differs between systems.
#pragma once

#include <ctime>

namespace zor {

// `when` in the local time zone; `out` stays as it was where the system cannot tell.
void local_calendar(std::time_t when, std::tm& out);

}  // namespace zor
