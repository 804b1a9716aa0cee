// The few raw calls on files that the portable file code stands on, one form per system. They
// answer as the POSIX calls do: a descriptor or 0 on success, -1 with errno set on failure.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zor {

// Binary, never inherited by a child, and never waiting on a pipe or device planted there.
int open_for_reading(const std::string& path);
// Creates or truncates; a pipe without a reader fails with EPIPE rather than waiting.
int open_for_writing(const std::string& path);
// Creates a file that is not there yet, never through a link; EEXIST when anything is.
int open_new_for_writing(const std::string& path);

// One write, as the system's write(): the count written, or -1.
std::ptrdiff_t write_some(int fd, const char* data, std::size_t size);
int sync_file(int fd);
int close_file(int fd);
int remove_file(const char* path);
// A second name for the same file; fails where the file system has no hard links.
int link_file(const char* from, const char* to);
// Moves `from` over `to`, replacing it, so that `to` holds either file at every instant.
int replace_file(const char* from, const char* to);
// Makes a finished rename in `folder` survive a crash; 0 where the system needs nothing more.
int sync_folder(const std::string& folder);

// The names in `folder`, without "." and ".."; false when it cannot be read.
bool folder_entries(const std::string& folder, std::vector<std::string>& names);

}  // namespace zor
