// Counts the program's allocations, so a benchmark can show that a frame or a tick makes none.
#pragma once

namespace zor {

long allocations_so_far();

}  // namespace zor
