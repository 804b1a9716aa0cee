// A regular file mapped into memory whole, read-only: its pages are read as they are touched,
// with no read or seek calls.
#pragma once

#include <cstddef>
#include <string>

namespace zor {

class MappedFile {
public:
    // Empty (data() null) when `path` is not a readable, non-empty regular file.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const void* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace zor
