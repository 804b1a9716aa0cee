// Two hundred watch-mode matches in a row through the game binary's headless driver, the two
// screens taking turns: every match ends at the hub with its score offered to the table, and
// the file the hub saves agrees with the table at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/paths.h"
#include "platform/os/settings_store.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/special_files.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// The numbers of a JSON array of integers that follows "key": in a dump line.
std::vector<long> numbers_after(const std::string& line, const std::string& key) {
    std::vector<long> out;
    const size_t at = line.find("\"" + key + "\":[");
    if (at == std::string::npos) return out;
    std::istringstream in(line.substr(at + key.size() + 4));
    long n;
    char sep = ',';
    while (sep == ',' && in >> n) {
        out.push_back(n);
        in >> sep;
    }
    return out;
}

TEST(WatchSoak, TwoHundredMatchesEachOfferedToTheTableAndSaved) {
    testing::ScratchFolder scratch;
    {
        std::ofstream script(utf8_path(scratch.file("soak.txt")));
        script << "click Command2\n";
        for (int match = 0; match < 200; ++match)
            script << (match % 2 ? "click Command5\n" : "click Command4\n")
                   << "ticks 100000\ndump\n";
    }
    const std::string cmd = testing::game_program() + " --headless --seed 11 --store " +
                            scratch.file("store") + " " + scratch.file("soak.txt") + " > " +
                            scratch.file("out.txt") + " 2> " + scratch.file("err.txt");
    ASSERT_EQ(testing::run_command(cmd), 0);

    std::ifstream out(utf8_path(scratch.file("out.txt")));
    std::string line;
    // What the table must hold: the five best of every score so far and the five zero rows
    // it started with, best first.
    std::vector<long> scores(5, 0);
    int matches = 0, won = 0, lost = 0, run_out = 0;
    while (std::getline(out, line)) {
        ++matches;
        // The records outlive the screens: how the match ended is still there to read.
        const size_t trial_at = line.find("\"Form6\":{");
        const std::string versus_part = line.substr(0, trial_at);
        const std::string trial_part = line.substr(trial_at);
        if (matches % 2) {
            const std::vector<long> bar = numbers_after(versus_part, "bar");
            won += bar.at(0) == bar.at(1);
            lost += bar.at(0) == 0;
        } else {
            run_out += trial_part.find("\"ballsLeft\":0}") != std::string::npos;
        }
        ASSERT_NE(line.find("\"screen\":\"Form2\""), std::string::npos) << "match " << matches;
        ASSERT_NE(line.find("\"WatchMode\":0"), std::string::npos) << "match " << matches;
        scores.push_back(numbers_after(line, "Score").at(0));
        std::sort(scores.begin(), scores.end(), std::greater<>());
        const std::vector<long> shown = numbers_after(line, "HighScore");
        ASSERT_EQ(std::vector<long>(scores.begin(), scores.begin() + 5),
                  std::vector<long>(shown.begin(), shown.begin() + 5))
            << "match " << matches;
    }
    EXPECT_EQ(matches, 200);
    EXPECT_EQ(won + lost, 100);
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
    EXPECT_EQ(run_out, 100);
    SettingsStore saved(scratch.file("store"));
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(saved.get("ZOR", "1", "HI" + std::to_string(i), "missing"),
                  std::to_string(scores[i]));
    EXPECT_GT(scores[4], 0);
}

// Nobody at the keys: the versus pilot wins, the score trial's balls run out; both end at the
// hub with player 0's points in the table.
TEST(WholeGames, AnIdlePlayerLosesTheVersusAndRunsOutOfBalls) {
    testing::ScratchFolder scratch;
    std::ofstream(utf8_path(scratch.file("idle.txt")))
        << "click Command2\nclick Com(0)\nticks 100000\ndump\nclick Com(1)\nticks 100000\ndump\n";
    const std::string cmd = testing::game_program() + " --headless --seed 3 " +
                            scratch.file("idle.txt") + " > " + scratch.file("out.txt");
    ASSERT_EQ(testing::run_command(cmd), 0);
    std::ifstream out(utf8_path(scratch.file("out.txt")));
    std::string versus, trial;
    std::getline(out, versus);
    std::getline(out, trial);
    EXPECT_NE(versus.find("\"screen\":\"Form2\""), std::string::npos);
    EXPECT_EQ(numbers_after(versus.substr(0, versus.find("\"Form6\":{")), "bar").at(0), 0);
    EXPECT_EQ(numbers_after(versus, "Score").at(0), numbers_after(versus, "HighScore").at(0));
    EXPECT_NE(trial.find("\"screen\":\"Form2\""), std::string::npos);
    EXPECT_NE(trial.find("\"ballsLeft\":0}"), std::string::npos);
}

TEST(WholeGames, TicksOrTraceOnAScreenWithoutAFrameTimerIsABadLine) {
    testing::ScratchFolder scratch;
    for (const char* line : {"ticks 1", "trace 1"}) {
        std::ofstream(utf8_path(scratch.file("bad.txt"))) << line << "\n";
        const std::string cmd = testing::game_program() + " --headless " + scratch.file("bad.txt") +
                                " > " + testing::kNullDevice + " 2>&1";
        EXPECT_EQ(testing::run_command(cmd), 2) << line;
    }
}

}  // namespace
}  // namespace zor
