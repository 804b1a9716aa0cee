#include "platform/web/page_storage.h"

#include <emscripten.h>

namespace zor {

void sync_page_storage() {
    // The page defines zorStoreSaved (tools/web/index.html); a page without it keeps nothing.
    EM_ASM({
        if (Module.zorStoreSaved) Module.zorStoreSaved();
    });
}

}  // namespace zor
