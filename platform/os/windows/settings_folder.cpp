#include "platform/os/settings_folder.h"

#include <shlobj.h>
#include <windows.h>

#include "platform/os/paths.h"
#include "platform/os/windows/system_text.h"

namespace zor {

std::string default_store_folder() {
    // The roaming application data, where SDL_GetPrefPath would put them too.
    PWSTR roaming = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming) == S_OK && roaming)
        folder = utf8_text(roaming);
    CoTaskMemFree(roaming);
    return folder.empty() ? "" : join_path(folder, "zorubaton");
}

}  // namespace zor
