#include "platform/web/page_storage.h"

#include <emscripten.h>

#include <utility>

namespace zor {
namespace {

std::function<void()>& stored_elsewhere() {
    static std::function<void()> merge;
    return merge;
}

}  // namespace

void sync_page_storage() {
    // The page defines zorStoreSaved (tools/web/page.js); a page without it keeps nothing.
    EM_ASM({
        if (Module.zorStoreSaved) Module.zorStoreSaved();
    });
}

void on_stored_elsewhere(std::function<void()> merge) {
    stored_elsewhere() = std::move(merge);
}

}  // namespace zor

// Called by the page (tools/web/store.js) with the other tab's file in the folder.
extern "C" EMSCRIPTEN_KEEPALIVE void zor_merge_stored() {
    if (const auto& merge = zor::stored_elsewhere()) merge();
}
