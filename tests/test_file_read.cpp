// Reading files from outside: the kept buffer is the file's size, not the bound's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/formats/media_length.h"
#include "platform/os/file_read.h"
#include "platform/os/paths.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/special_files.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// Each byte depends only on its index, so a shorter pattern is a prefix of a longer one. Indexes
// 0, 1, 2 and 3 give 0, 16, 32 and 49; the sequence repeats every 2048 bytes.
std::string pattern(size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131) >> 3);
    return s;
}

TEST(FileRead, BufferIsSizedFromTheFileWithinTheBound) {
    testing::ScratchFolder scratch;
    // Around the 64 KiB read block and a media file's usual sizes.
    for (size_t size : {size_t{0}, size_t{1}, size_t{15}, size_t{65535}, size_t{65536},
                        size_t{65537}, size_t{450'000}}) {
        const std::string path = scratch.file("f" + std::to_string(size));
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is read. Binary mode keeps newline bytes in the pattern from being translated.
        std::ofstream(path, std::ios::binary) << pattern(size);
        // Declared inside the loop, so the capacity checked below comes from this read alone.
        std::string bytes, why;
        ASSERT_EQ(read_regular_file(path, kMaxMediaFileBytes, bytes, why), FileRead::ok) << why;
        EXPECT_EQ(bytes, pattern(size)) << size;
        // Before, every read kept a buffer of the bound: 8 MiB and a byte.
        EXPECT_LE(bytes.capacity(), std::max<size_t>(size, 15)) << size;
    }
}

TEST(FileRead, RefusalsAndHeads) {
    testing::ScratchFolder scratch;
    // One file sits exactly on the 4096-byte bound used below, which is still accepted; the other
    // is one byte past it.
    const std::string exact = scratch.file("exact"), over = scratch.file("over");
    std::ofstream(exact, std::ios::binary) << pattern(4096);
    std::ofstream(over, std::ios::binary) << pattern(4097);
    if (testing::kHaveFifos) {
        ASSERT_TRUE(testing::make_fifo(scratch.file("fifo")));
    }
    fs::create_directory(utf8_path(scratch.file("folder")));
    const struct {
        std::string path;
        FileRead outcome;
        const char* why;
    } cases[] = {
        {exact, FileRead::ok, ""},
        {over, FileRead::unusable, "is larger than 4 KiB"},
        {scratch.file("fifo"), FileRead::unusable, "is not a regular file"},
        {scratch.file("folder"), FileRead::unusable, "is not a regular file"},
        {scratch.file("gone"), FileRead::missing, ""},
        {testing::kDevice, FileRead::unusable, "is not a regular file"},
    };
    for (const auto& c : cases) {
        // Without fifos nothing was created at this path, so the row's expected refusal could not
        // apply.
        if (!testing::kHaveFifos && c.path == scratch.file("fifo")) continue;
        // Filled beforehand so that the emptiness check proves a refused or missing file clears
        // the caller's buffer.
        std::string bytes = "left over", why;
        EXPECT_EQ(read_regular_file(c.path, 4096, bytes, why), c.outcome) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        if (c.outcome != FileRead::ok) {
            EXPECT_TRUE(bytes.empty()) << c.path;
        }
    }
    // A head is at most what was asked, and at most the file.
    std::string head, why;
    ASSERT_EQ(read_regular_file_head(over, 12, head, why), FileRead::ok);
    EXPECT_EQ(head, pattern(4097).substr(0, 12));
    // The bound of 1048576 exceeds the file's 4097 bytes, so all of it comes back. The 12 bytes
    // already in head must be replaced, not added to.
    ASSERT_EQ(read_regular_file_head(over, 1 << 20, head, why), FileRead::ok);
    EXPECT_EQ(head, pattern(4097));
}

}  // namespace
}  // namespace zor
