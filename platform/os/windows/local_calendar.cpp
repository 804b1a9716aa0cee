/*
 * Fills in local calendar fields with Microsoft's localtime_s, which takes the result first,
 * unlike C11's.
 */
#include "platform/os/local_calendar.h"

namespace zor {

void local_calendar(std::time_t when, std::tm& out) {
    localtime_s(&out, &when);
}

}  // namespace zor
