// A file mapped whole: every byte of a regular file, nothing of anything else.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/mapped_file.h"
#include "tests/support/scratch_folder.h"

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
        std::ofstream(path, std::ios::binary) << pattern(size);
        MappedFile mapped(path);
        ASSERT_NE(mapped.data(), nullptr) << size;
        ASSERT_EQ(mapped.size(), size);
        EXPECT_EQ(std::memcmp(mapped.data(), pattern(size).data(), size), 0) << size;
    }
}

TEST(MappedFile, OnlyARegularFileWithSomethingInIt) {
    testing::ScratchFolder scratch;
    std::ofstream(scratch.file("empty"), std::ios::binary).flush();
    ASSERT_EQ(mkfifo(scratch.file("fifo").c_str(), 0600), 0);  // no writer: must not block
    std::filesystem::create_directory(scratch.file("folder"));
    for (const std::string& path :
         {scratch.file("empty"), scratch.file("fifo"), scratch.file("folder"), scratch.file("gone"),
          std::string("/dev/zero")}) {
        MappedFile mapped(path);
        EXPECT_EQ(mapped.data(), nullptr) << path;
        EXPECT_EQ(mapped.size(), 0u) << path;
    }
}

}  // namespace
}  // namespace zor
