#include "platform/os/mapped_file.h"

#include <windows.h>

#include "platform/os/windows/system_text.h"

namespace zor {

MappedFile::MappedFile(const std::string& path) {
    const HANDLE file =
        CreateFileW(wide_text(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size{};
    // Only a file on a disk: a pipe or a device planted there is never read from.
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        if (const HANDLE mapping =
                CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr)) {
            data_ = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
            if (data_) size_ = static_cast<std::size_t>(size.QuadPart);
            CloseHandle(mapping);  // the view keeps the mapping alive
        }
    }
    CloseHandle(file);
}

MappedFile::~MappedFile() {
    if (data_) UnmapViewOfFile(data_);
}

}  // namespace zor
