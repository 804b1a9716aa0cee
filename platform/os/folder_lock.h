// Held while it lives, so that two copies' saves into one settings folder take turns: a lock file
// inside the folder, so it works in any folder the game can write; a copy that stops while
// holding it keeps no other waiting for more than a limit.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace zor {

// The lock file's name inside the settings folder.
inline constexpr const char* kFolderLockFile = "ZOR.lock";

class FolderLock {
public:
    // Tries to take the lock for at most `limit`, then gives up.
    FolderLock(const std::string& folder, std::chrono::milliseconds limit);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const;
    // Why it is not held, in words for a message ("another copy holds ... for over 2 s").
    const std::string& problem() const;

private:
    // The lock file: a descriptor on POSIX, a HANDLE's value on Windows.
    std::intptr_t lock_ = -1;
    bool held_ = false;
    std::string problem_;
};

}  // namespace zor
