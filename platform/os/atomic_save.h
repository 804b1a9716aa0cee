// Replacing a file so that at every instant its name holds either the old bytes or the new ones,
// with the old ones kept beside it as "<file>.bak".
#pragma once

#include <cstddef>
#include <string>

namespace zor {

// The raw calls a save makes; null means the real one. Tests swap them in to play a full disk,
// a failing rename or a file system without hard links, which permissions cannot stage when
// running as root.
struct SaveCalls {
    std::ptrdiff_t (*write)(int fd, const char* data, std::size_t size) = nullptr;
    int (*fsync)(int fd) = nullptr;
    int (*rename)(const char* from, const char* to) = nullptr;
    int (*link)(const char* from, const char* to) = nullptr;
};

struct SaveOutcome {
    bool saved = false;          // the new bytes are under the file's name
    std::string failure;         // when not saved, or saved but its folder not synced: the step
    std::string backup_failure;  // saved, but the old bytes could not be kept as .bak
};

// Writes `bytes` to "<path>.tmp-PID", syncs it, links (or, where links fail, copies) the old file
// to "<path>.tmp-PID.bak", renames the new file over `path`, then the old one over "<path>.bak",
// and syncs the folder. A failure before the new file is in place removes what this save made
// and leaves `path` and its .bak as they were.
SaveOutcome save_atomically(const std::string& folder, const std::string& path,
                            const std::string& bytes, const SaveCalls& calls = {});

}  // namespace zor
