// A fresh folder per test, removed afterwards: ctest runs tests side by side.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/os/paths.h"

namespace zor::testing {

class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have slashes in their names, which would otherwise become nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '-';
        path_ = std::filesystem::temp_directory_path() /
                ("zor-" + name + "-" + std::to_string(getpid()));
        // A process id can come round again, so leftovers under this name are cleared first.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        // With an error code remove_all reports a failure without throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // UTF-8, as the program's own paths are, whatever the system's code page.
    std::string path() const { return path_text(path_); }
    std::string file(const std::string& name) const { return path_text(path_ / name); }

private:
    std::filesystem::path path_;
};

}  // namespace zor::testing
