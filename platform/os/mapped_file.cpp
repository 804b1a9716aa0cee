#include "platform/os/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zor {

MappedFile::MappedFile(const std::string& path) {
    // Non-blocking, so that a pipe planted under the name cannot hold the open.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* at =
            mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            data_ = at;
            size_ = static_cast<std::size_t>(st.st_size);
            // A font is read where its glyphs are, not front to back.
            madvise(data_, size_, MADV_RANDOM);
        }
    }
    close(fd);
}

MappedFile::~MappedFile() {
    if (data_) munmap(data_, size_);
}

}  // namespace zor
