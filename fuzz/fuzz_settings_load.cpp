// The store reading a settings file from disk as the game does at start: whatever the file
// holds, the store starts, keeps or moves the file aside, and a value saved reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/paths.h"
#include "platform/os/settings_store.h"
#include "platform/os/temporary_folder.h"

namespace {

const std::string& folder() {
    static const std::string made = [] {
        std::string pattern = zor::join_path(zor::temporary_base().path, "zor-fuzz-store-XXXXXX");
        if (!zor::make_unique_folder(pattern)) std::abort();
        return pattern;
    }();
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = folder();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
    {
        std::ofstream out(dir + "/ZOR.ini", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto quiet = [](const std::string&) {};
    {
        zor::SettingsStore store(dir, quiet);
        store.is_empty("ZOR");
        store.get("ZOR", "1", "opti0", "");
        store.put("ZOR", "1", "opti0", "fuzzed");
        if (!store.flush()) std::abort();
    }
    zor::SettingsStore again(dir, quiet);
    if (again.get("ZOR", "1", "opti0", "") != "fuzzed") std::abort();
    return 0;
}
