// Memory the program has freed, handed back to the system.
#pragma once

namespace zor {

// The allocator keeps freed pages for reuse; after a screen's worth of them go (another screen
// opened), they are given back so that the process holds what the new screen needs.
void release_freed_memory();

}  // namespace zor
