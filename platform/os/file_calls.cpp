#include "platform/os/file_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace zor {

int open_for_reading(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

int open_new_for_writing(const std::string& path) {
    return open(path.c_str(),
                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
}

int open_for_writing(const std::string& path) {
    const int fd =
        open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        if (errno == ENXIO) errno = EPIPE;
        return -1;
    }
    // Non-blocking only for the open: a reader on a pipe is then waited for as usual.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::ptrdiff_t write_some(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

int sync_file(int fd) {
    return fsync(fd);
}

int close_file(int fd) {
    return close(fd);
}

int remove_file(const char* path) {
    return unlink(path);
}

int link_file(const char* from, const char* to) {
    return link(from, to);
}

int replace_file(const char* from, const char* to) {
    return std::rename(from, to);
}

int sync_folder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder the player may write but not read (mode 0300) cannot be opened to be synced;
    // the file itself is already on disk.
    if (fd < 0) return errno == EACCES ? 0 : -1;
    int result = fsync(fd);
    const int error = errno;
    close(fd);
    // Some file systems cannot sync a folder; the file itself is already on disk.
    if (result != 0 && (error == EINVAL || error == ENOTSUP)) result = 0;
    errno = error;
    return result;
}

bool folder_entries(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return true;
}

}  // namespace zor
