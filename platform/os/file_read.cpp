#include "platform/os/file_read.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <filesystem>
#endif

namespace zor {
namespace {

constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

std::string error_text(int error) {
    return std::generic_category().message(error);
}

FileRead failed_open(int error, std::string& why) {
    if (error == ENOENT || error == ENOTDIR) return FileRead::missing;
    why = "cannot be opened: " + error_text(error);
    return error == EACCES || error == EPERM ? FileRead::denied : FileRead::unusable;
}

#if !defined(_WIN32)

// Reads at most `count` bytes; with a `max_bytes` bound, a file larger than it is refused.
FileRead read_from(const std::string& path, std::size_t count, std::size_t max_bytes,
                   std::string& bytes, std::string& why) {
    bytes.clear();
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failed_open(errno, why);
    FileRead outcome = FileRead::ok;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        why = "cannot be examined: " + error_text(errno);
        outcome = FileRead::unusable;
    } else if (!S_ISREG(st.st_mode)) {
        why = "is not a regular file";
        outcome = FileRead::unusable;
    } else if (max_bytes != kNoLimit && static_cast<unsigned long long>(st.st_size) > max_bytes) {
        why = "is larger than " + size_text(max_bytes);
        outcome = FileRead::unusable;
    } else {
        // One byte past the bound, in case the file grows while it is read.
        const std::size_t want = max_bytes == kNoLimit ? count : max_bytes + 1;
        bytes.resize(want);
        std::size_t got = 0;
        while (got < want) {
            const ssize_t n = read(fd, &bytes[got], want - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = "cannot be read: " + error_text(errno);
                outcome = errno == EACCES ? FileRead::denied : FileRead::unusable;
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        if (outcome == FileRead::ok && max_bytes != kNoLimit && got > max_bytes) {
            why = "is larger than " + size_text(max_bytes);
            outcome = FileRead::unusable;
        }
    }
    close(fd);
    if (outcome != FileRead::ok) bytes.clear();
    return outcome;
}

#else  // Windows: no FIFOs to fear; the same checks through the C runtime.

FileRead read_from(const std::string& path, std::size_t count, std::size_t max_bytes,
                   std::string& bytes, std::string& why) {
    bytes.clear();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return FileRead::missing;
    if (!std::filesystem::is_regular_file(status)) {
        why = "is not a regular file";
        return FileRead::unusable;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return failed_open(errno, why);
    const std::size_t want = max_bytes == kNoLimit ? count : max_bytes + 1;
    bytes.resize(want);
    bytes.resize(std::fread(&bytes[0], 1, want, f));
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        why = "cannot be read";
        bytes.clear();
        return FileRead::unusable;
    }
    if (max_bytes != kNoLimit && bytes.size() > max_bytes) {
        why = "is larger than " + size_text(max_bytes);
        bytes.clear();
        return FileRead::unusable;
    }
    return FileRead::ok;
}

#endif

}  // namespace

FileRead read_regular_file(const std::string& path, std::size_t max_bytes, std::string& bytes,
                           std::string& why) {
    return read_from(path, 0, max_bytes, bytes, why);
}

FileRead read_regular_file_head(const std::string& path, std::size_t count, std::string& head,
                                std::string& why) {
    return read_from(path, count, kNoLimit, head, why);
}

std::string size_text(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace zor
