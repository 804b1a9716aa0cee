// Held while it lives, so that two copies' saves into one settings folder take turns: a lock file
// inside the folder, so it works in any folder the game can write.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace zor {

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
    // A descriptor on POSIX, a HANDLE's value on Windows.
    std::intptr_t lock_ = -1;
    std::string problem_;
};

// The lock file's name inside the folder.
inline constexpr const char* kFolderLockFile = "ZOR.lock";

}  // namespace zor
