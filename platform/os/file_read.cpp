#include "platform/os/file_read.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/formats/port_messages.h"
#include "platform/os/file_calls.h"

namespace zor {
namespace {

constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
// Reads go through a small block on the stack, so the kept buffer is never filled twice.
constexpr std::size_t kBlockBytes = 64 * 1024;

std::string error_text(int error) {
    return std::generic_category().message(error);
}

FileRead failed_open(int error, std::string& why) {
    if (error == ENOENT || error == ENOTDIR) return FileRead::missing;
    // Where a folder cannot even be opened as a file.
    if (error == EISDIR) {
        why = message(Message::file_not_regular);
        return FileRead::unusable;
    }
    why = message(Message::file_cannot_be_opened, {error_text(error)});
    return error == EACCES || error == EPERM ? FileRead::denied : FileRead::unusable;
}

// Appends at most `want` bytes; false on a read error, with `why` set.
bool append_from(int fd, std::size_t want, std::string& bytes, FileRead& outcome,
                 std::string& why) {
    char block[kBlockBytes];
    while (want > 0) {
        const ssize_t n = read(fd, block, want < sizeof block ? want : sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = message(Message::file_cannot_be_read, {error_text(errno)});
            outcome = errno == EACCES ? FileRead::denied : FileRead::unusable;
            return false;
        }
        if (n == 0) break;
        bytes.append(block, static_cast<std::size_t>(n));
        want -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads at most `count` bytes; with a `max_bytes` bound, a file larger than it is refused.
FileRead read_from(const std::string& path, std::size_t count, std::size_t max_bytes,
                   std::string& bytes, std::string& why) {
    bytes.clear();
    const int fd = open_for_reading(path);
    if (fd < 0) return failed_open(errno, why);
    FileRead outcome = FileRead::ok;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        why = message(Message::file_cannot_be_examined, {error_text(errno)});
        outcome = FileRead::unusable;
    } else if (!S_ISREG(st.st_mode)) {
        why = message(Message::file_not_regular);
        outcome = FileRead::unusable;
    } else if (max_bytes != kNoLimit && static_cast<unsigned long long>(st.st_size) > max_bytes) {
        why = message(Message::file_larger_than, {size_text(max_bytes)});
        outcome = FileRead::unusable;
    } else {
        const std::size_t size = static_cast<std::size_t>(st.st_size);
        const std::size_t want = max_bytes == kNoLimit ? (count < size ? count : size) : size;
        bytes.reserve(want);
        // A file that grew since it was examined is read on, one byte past the bound at most.
        const std::size_t more = max_bytes == kNoLimit ? count - want : max_bytes + 1 - want;
        if (append_from(fd, want, bytes, outcome, why) && bytes.size() == want)
            append_from(fd, more, bytes, outcome, why);
        if (outcome == FileRead::ok && max_bytes != kNoLimit && bytes.size() > max_bytes) {
            why = message(Message::file_larger_than, {size_text(max_bytes)});
            outcome = FileRead::unusable;
        }
    }
    close_file(fd);
    if (outcome != FileRead::ok) std::string().swap(bytes);
    return outcome;
}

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
