// Reading a file that came from outside: only a regular file, never more than a bound, and
// never waiting on a pipe or device planted under its name.
#pragma once

#include <cstddef>
#include <string>

namespace zor {

enum class FileRead {
    ok,
    missing,   // nothing by that name
    denied,    // there, but the user may not read it
    unusable,  // a folder, pipe or device, too large, or a read error
};

// Reads the whole of `path` into `bytes` when it is a regular file of at most `max_bytes`;
// otherwise `why` says what is wrong ("is not a regular file", "is larger than 8 MiB", ...).
FileRead read_regular_file(const std::string& path, std::size_t max_bytes, std::string& bytes,
                           std::string& why);

// The same checks, but only the first `count` bytes are read and the size is not bounded: for
// files that another library then opens itself.
FileRead read_regular_file_head(const std::string& path, std::size_t count, std::string& head,
                                std::string& why);

// "1 MiB", "8 MiB", "512 KiB": sizes as the messages give them.
std::string size_text(std::size_t bytes);

}  // namespace zor
