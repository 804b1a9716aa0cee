// The page's lasting storage: the settings folder is mounted from the browser's IndexedDB by
// the page before main(), and copied back to it after each save.
#pragma once

#include <functional>

namespace zor {

// Starts copying the settings folder out; the page reports a refused or full storage itself.
void sync_page_storage();

// What the page runs when another tab's save reached the storage between this tab's save and
// its copy out: the page has put that tab's file in the folder, and `merge` saves again, by
// the same rule as a save over another copy's file.
void on_stored_elsewhere(std::function<void()> merge);

}  // namespace zor
