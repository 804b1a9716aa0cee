// A file mapped whole: every byte of a regular file, nothing of anything else.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/mapped_file.h"
#include "platform/os/paths.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/special_files.h"

namespace zor {
namespace {

std::string pattern(size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131) >> 3);
    return s;
}

TEST(MappedFile, HoldsTheWholeFile) {
    testing::ScratchFolder scratch;
    // Around a page, and a font's size.
    for (size_t size : {size_t{1}, size_t{4095}, size_t{4096}, size_t{4097}, size_t{6'235'712}}) {
        const std::string path = scratch.file("f" + std::to_string(size));
        std::ofstream(utf8_path(path), std::ios::binary) << pattern(size);
        MappedFile mapped(path);
        ASSERT_NE(mapped.data(), nullptr) << size;
        ASSERT_EQ(mapped.size(), size);
        EXPECT_EQ(std::memcmp(mapped.data(), pattern(size).data(), size), 0) << size;
    }
}

TEST(MappedFile, OnlyARegularFileWithSomethingInIt) {
    testing::ScratchFolder scratch;
    std::ofstream(utf8_path(scratch.file("empty")), std::ios::binary).flush();
    // No writer: must not block. Where there are no FIFOs, the name is one more missing file.
    if (testing::kHaveFifos) {
        ASSERT_TRUE(testing::make_fifo(scratch.file("fifo")));
    }
    std::filesystem::create_directory(utf8_path(scratch.file("folder")));
    for (const std::string& path :
         {scratch.file("empty"), scratch.file("fifo"), scratch.file("folder"), scratch.file("gone"),
          std::string(testing::kDevice)}) {
        MappedFile mapped(path);
        EXPECT_EQ(mapped.data(), nullptr) << path;
        EXPECT_EQ(mapped.size(), 0u) << path;
    }
}

}  // namespace
}  // namespace zor
