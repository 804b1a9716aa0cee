// Two copies of the game on one settings folder, each a real process of the game binary driven
// line by line: neither loses the other's scores, an erase stays, the last one's options win.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/folder_lock.h"
#include "platform/os/settings_store.h"
#include "tests/support/game_copy.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/within.h"

namespace zor {
namespace {

using testing::Copy;

const std::string kToHub = "click Command2\n";
// A watched score trial to its end: its score is recorded and the hub opens again.
const std::string kMatch = "click Command5\nticks 5000\n";
const std::string kMidiOff = "click Com(2)\nclick OPT3\nclick iii(0)\n";
const std::string kErase = "click Com(3)\nanswer OK\nanswer OK\nclick Command2\nclick Command1\n";
// Two days apart, so that the rows of the two copies tell apart.
const char* const kDayA = "2026/12/20 10:00:00";
const char* const kDayB = "2026/12/22 10:00:00";
const char* const kDayC = "2026/12/24 10:00:00";

struct Row {
    std::string points, when;
    bool operator==(const Row&) const = default;
};

std::vector<Row> table_in(const std::string& folder) {
    SettingsStore store(folder);
    std::vector<Row> rows;
    for (int i = 0; i < 5; ++i) {
        Row row{store.get("ZOR", "1", "HI" + std::to_string(i), "?"),
                store.get("ZOR", "1", "HIc" + std::to_string(i), "?")};
        if (row.points != "0" || !row.when.empty()) rows.push_back(row);
    }
    return rows;
}

bool has_day(const std::vector<Row>& rows, const std::string& day) {
    for (const Row& r : rows)
        if (r.when.rfind(day, 0) == 0) return true;
    return false;
}

std::string seeded_rows(std::vector<Row> rows) {
    std::string text = "[1]\nopti0=1\nopti1=1\nopti2=400\n";
    rows.resize(5);
    for (int i = 0; i < 5; ++i)
        text += "HI" + std::to_string(i) + "=" + (rows[i].points.empty() ? "0" : rows[i].points) +
                "\nHIc" + std::to_string(i) + "=" + rows[i].when + "\n";
    return text;
}

TEST(TwoCopies, EachKeepsTheScoresTheOtherSavedInEitherOrder) {
    for (const bool a_saves_first : {true, false}) {
        testing::ScratchFolder dir;
        Copy a(dir.path(), kDayA), b(dir.path(), kDayB);
        // Both have read the file before either plays.
        a.run(kToHub);
        b.run(kToHub);
        Copy& first = a_saves_first ? a : b;
        Copy& second = a_saves_first ? b : a;
        first.run(kMatch);
        second.run(kMidiOff + kMatch);
        const std::vector<Row> after_second = table_in(dir.path());
        EXPECT_TRUE(has_day(after_second, "2026/12/20")) << a_saves_first;
        EXPECT_TRUE(has_day(after_second, "2026/12/22")) << a_saves_first;
        ASSERT_EQ(after_second.size(), 2u) << a_saves_first << ": each row once";
        EXPECT_EQ(SettingsStore(dir.path()).get("ZOR", "1", "opti0", "?"), "0")
            << "the options of the copy that saved last";

        // The first copy, at its next opening of the hub, takes the other's row in turn and
        // brings back no row twice.
        first.run("click Com(2)\nclick iii(1)\n");
        EXPECT_EQ(table_in(dir.path()), after_second) << a_saves_first;
        EXPECT_EQ(SettingsStore(dir.path()).get("ZOR", "1", "opti0", "?"), "1");
        EXPECT_EQ(a.finish(), 0);
        EXPECT_EQ(b.finish(), 0);
    }
}

// Two other copies' rows of equal points (the same watched trial on other days), taken in by
// a copy that saw neither: they stand in the order those copies left them.
TEST(TwoCopies, RowsOfEqualPointsFromElsewhereKeepTheirOrder) {
    testing::ScratchFolder dir;
    Copy a(dir.path(), kDayA), b(dir.path(), kDayB), c(dir.path(), kDayC);
    a.run(kToHub);
    b.run(kToHub);
    c.run(kToHub);
    b.run(kMatch);
    c.run(kMatch);
    const std::vector<Row> left = table_in(dir.path());
    ASSERT_EQ(left.size(), 2u);
    ASSERT_EQ(left[0].points, left[1].points) << "the same trial, the same points";
    EXPECT_TRUE(has_day(left, "2026/12/22") && has_day(left, "2026/12/24"));
    a.run("click Com(2)\nclick iii(1)\n");  // the hub again: A saves, taking both rows in
    EXPECT_EQ(table_in(dir.path()), left);
    for (Copy* copy : {&a, &b, &c}) EXPECT_EQ(copy->finish(), 0);
}

// A copy that finishes a match while another copy holds the lock writes nothing over the
// other's save, says so in a box, and keeps its row for its next save once the lock is free.
TEST(TwoCopies, ASaveWhileAnotherCopyHoldsTheLockWritesNothingAndTheNextOneSavesTheRow) {
    testing::ScratchFolder dir;
    Copy a(dir.path(), kDayA);
    a.run(kToHub);
    {
        const FolderLock other_copy_saving(dir.path(), std::chrono::milliseconds(0));
        ASSERT_TRUE(other_copy_saving.held()) << other_copy_saving.problem();
        const std::string dump = a.run("answer OK\n" + kMatch);
        EXPECT_NE(dump.find("今回は保存しませんでした"), std::string::npos) << dump;
        EXPECT_TRUE(table_in(dir.path()).empty()) << "saved while another copy held the lock";
    }
    a.run("click Com(2)\nclick iii(1)\n");  // the hub again
    EXPECT_EQ(table_in(dir.path()).size(), 1u) << "the row, saved once the lock was free";
    EXPECT_EQ(a.finish(), 0);
}

TEST(TwoCopies, AnEraseStaysWhileTheOtherCopysNewRowIsKept) {
    testing::ScratchFolder dir;
    const std::vector<Row> old_rows = {{"900000", "2026/01/01 0:00:00"},
                                       {"800000", "2026/01/02 0:00:00"}};
    std::FILE* f = std::fopen(dir.file("ZOR.ini").c_str(), "w");
    std::fputs(seeded_rows(old_rows).c_str(), f);
    std::fclose(f);

    Copy a(dir.path(), kDayA), b(dir.path(), kDayB);
    a.run(kToHub);
    b.run(kToHub);
    b.run(kMatch);  // the file: the two old rows and B's
    ASSERT_EQ(table_in(dir.path()).size(), 3u);
    a.run(kErase);  // A erases the rows it knows; B's row it never saw
    const std::vector<Row> rows = table_in(dir.path());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(has_day(rows, "2026/12/22"));
    a.run("click Com(2)\nclick iii(1)\n");
    EXPECT_EQ(table_in(dir.path()), rows) << "the erased rows came back";
    EXPECT_EQ(a.finish(), 0);
    EXPECT_EQ(b.finish(), 0);
}

TEST(TwoCopies, AnEraseInOneCopyHoldsInTheOtherInEitherOrder) {
    const std::vector<Row> old_rows = {{"900000", "2026/01/01 0:00:00"},
                                       {"800000", "2026/01/02 0:00:00"}};
    for (const bool a_erases : {true, false}) {
        testing::ScratchFolder dir;
        std::FILE* f = std::fopen(dir.file("ZOR.ini").c_str(), "w");
        std::fputs(seeded_rows(old_rows).c_str(), f);
        std::fclose(f);
        Copy a(dir.path(), kDayA), b(dir.path(), kDayB);
        // Both have the two old rows in their tables.
        a.run(kToHub);
        b.run(kToHub);
        Copy& eraser = a_erases ? a : b;
        Copy& player = a_erases ? b : a;
        const std::string player_day = a_erases ? "2026/12/22" : "2026/12/20";
        eraser.run(kErase);
        ASSERT_TRUE(table_in(dir.path()).empty()) << a_erases;
        player.run(kMatch);
        const std::vector<Row> rows = table_in(dir.path());
        ASSERT_EQ(rows.size(), 1u) << a_erases << ": the erased rows came back";
        EXPECT_TRUE(has_day(rows, player_day)) << a_erases;
        // Each copy's next opening of the hub keeps it so.
        eraser.run("click Com(2)\nclick iii(1)\n");
        EXPECT_EQ(table_in(dir.path()), rows) << a_erases;
        player.run("click Com(2)\nclick iii(1)\n");
        EXPECT_EQ(table_in(dir.path()), rows) << a_erases;
        // And both copies erase in turn, the second over a row it never saw on disk.
        player.run(kErase);
        eraser.run(kMatch);
        const std::vector<Row> last = table_in(dir.path());
        ASSERT_EQ(last.size(), 1u) << a_erases;
        EXPECT_FALSE(has_day(last, player_day)) << a_erases << ": the second erase was undone";
        EXPECT_EQ(a.finish(), 0);
        EXPECT_EQ(b.finish(), 0);
    }
}

}  // namespace
}  // namespace zor
