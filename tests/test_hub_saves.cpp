// The hub writes the whole table and the options at every opening, whatever it wrote the time
// before and whatever another program did to the file in between.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/file_identity.h"
#include "tests/support/front_end_fixture.h"

namespace zor {
namespace {

class HubSaves : public ::testing::Test, public testing::FrontEndFixture {
protected:
    std::string file() const { return dir.file("ZOR.ini"); }
    std::string bytes() const {
        std::ifstream in(file(), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    std::uint64_t inode() const { return testing::file_identity(file()); }
    // Options, then Cancel: the hub opens again with nothing changed in memory.
    void reopen_hub() {
        click("Com(2)");
        click("iii(1)");
        ASSERT_EQ(screen(), "Form2");
    }
};

TEST_F(HubSaves, EveryOpeningWritesAllFifteenKeysOverWhatAnotherProgramDid) {
    open_hub();
    const std::string saved = bytes();
    ASSERT_NE(saved, "");

    const struct {
        const char* name;
        const char* file;  // nullptr: the file removed
    } edits[] = {
        {"options changed and keys removed", "[1]\nopti0=0\nopti2=600\nopti4=9\nHI0=0\nHIc0=\n"},
        {"keys of its own added", "[1]\nopti0=1\nmine=kept?\n[2]\nother=1\n"},
        {"emptied", ""},
        {"removed", nullptr},
    };
    for (const auto& e : edits) {
        if (e.file)
            std::ofstream(file(), std::ios::binary | std::ios::trunc) << e.file;
        else
            std::filesystem::remove(file());
        reopen_hub();
        for (const char* prefix : {"opti", "HI", "HIc"})
            for (int i = 0; i < 5; ++i)
                EXPECT_NE(stored(prefix + std::to_string(i)), "(missing)") << e.name;
        EXPECT_EQ(stored("opti0"), "1") << e.name;
        EXPECT_EQ(stored("opti2"), "400") << e.name;
        EXPECT_EQ(stored("opti4"), "0") << e.name;
        EXPECT_EQ(stored("HIc0"), "") << e.name;
    }
    // Nothing changed anywhere: the file is still written anew, through the same safe save.
    const std::uint64_t before = inode();
    reopen_hub();
    EXPECT_NE(inode(), before);
    EXPECT_EQ(bytes(), saved);
}

}  // namespace
}  // namespace zor
