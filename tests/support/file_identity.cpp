/*
 * Identifies a file by the number its file system keeps for it, the file index on Windows and the
 * inode elsewhere, with 0 for a failed lookup.
 */
#include "tests/support/file_identity.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/os/windows/system_text.h"
#else
#include <sys/stat.h>
#endif

namespace zor::testing {

std::uint64_t file_identity(const std::string& path) {
#ifdef _WIN32
    // Asks for no read or write access and shares everything, so a file open elsewhere can still
    // be looked up.
    const HANDLE file = CreateFileW(wide_text(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return known ? (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow : 0;
#else
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
#endif
}

}  // namespace zor::testing
