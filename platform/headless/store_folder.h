// The driver's settings folder: the one the caller names, or a temporary one that goes with the
// run, made after removing the ones that killed runs left.
#pragma once

#include <string>

namespace zor {

class StoreFolder {
public:
    explicit StoreFolder(const std::string& given);
    ~StoreFolder();
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;

    const std::string& path() const { return path_; }
    // Why there is no folder; empty when there is one.
    const std::string& problem() const { return problem_; }

private:
    std::string path_;
    std::string problem_;
    bool temporary_ = false;
};

}  // namespace zor
