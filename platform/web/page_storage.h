// The page's lasting storage: the settings folder is mounted from the browser's IndexedDB by
// the page before main(), and copied back to it after each save.
#pragma once

namespace zor {

// Starts copying the settings folder out; the page reports a refused or full storage itself.
void sync_page_storage();

}  // namespace zor
