#include "platform/os/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ where it applies
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zor {

void release_freed_memory() {
#if defined(__GLIBC__)
    // Every arena, the loader thread's too, not only the top of the main heap.
    malloc_trim(0);
#endif
}

}  // namespace zor
