// The file a run is recorded into as it goes: opened before the run starts, so that a name
// that cannot be used is told at once, and written a piece at a time straight to the system,
// so that what was written outlives the process however it ends.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zor {

class RecordFile {
public:
    // A new regular file at `path`; with `replace`, an existing regular file is emptied
    // instead of refused. Never through a link. Null with the reason otherwise.
    static std::unique_ptr<RecordFile> open(const std::string& path, bool replace,
                                            std::string& why);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Appends all of `bytes`; false with the reason on failure.
    bool write(std::string_view bytes, std::string& why);

private:
    explicit RecordFile(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace zor
