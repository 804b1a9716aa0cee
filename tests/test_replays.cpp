// Every recorded script under tests/replays runs through the game binary's headless driver and
// must print exactly its expected output: the regression net for every rule.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zor {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> replay_names() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ZOR_REPLAY_DIR, ec))
        if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Options for the driver from a first line "# args: --seed 7 --now ...", else none.
std::string driver_arguments(const std::string& script) {
    const std::string marker = "# args:";
    if (script.rfind(marker, 0) != 0) return "";
    return script.substr(marker.size(), script.find('\n') - marker.size());
}

class Replay : public ::testing::TestWithParam<std::string> {};

TEST_P(Replay, PrintsWhatWasRecorded) {
    const fs::path script = fs::path(ZOR_REPLAY_DIR) / (GetParam() + ".script");
    const fs::path expected = fs::path(ZOR_REPLAY_DIR) / (GetParam() + ".expected");
    const fs::path work =
        fs::temp_directory_path() / ("zor-replay-" + GetParam() + "-" + std::to_string(getpid()));
    fs::create_directories(work);
    const fs::path out = work / "out.txt";
    const std::string command = std::string(ZOR_GAME_EXE) + " --headless --store " +
                                (work / "store").string() + " " +
                                driver_arguments(read_all(script)) + " " + script.string() + " > " +
                                out.string() + " 2> " + (work / "err.txt").string();
    const int status = std::system(command.c_str());
    // The store's folder differs from run to run; the help screen names it.
    std::string actual = read_all(out);
    const std::string store = (work / "store").string();
    for (size_t at = actual.find(store); at != std::string::npos; at = actual.find(store, at))
        actual.replace(at, store.size(), "$STORE");
    if (std::getenv("ZOR_UPDATE_REPLAYS")) std::ofstream(expected, std::ios::binary) << actual;
    EXPECT_EQ(WEXITSTATUS(status), 0) << read_all(work / "err.txt");
    EXPECT_EQ(actual, read_all(expected)) << "replay " << GetParam();
    fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Recorded, Replay, ::testing::ValuesIn(replay_names()),
                         [](const auto& info) { return info.param; });

// An empty or half-recorded folder must fail, not pass for want of replays to run.
TEST(RecordedReplays, EveryScriptHasItsExpectedOutput) {
    const std::vector<std::string> names = replay_names();
    EXPECT_FALSE(names.empty()) << "no replay under " << ZOR_REPLAY_DIR;
    for (const std::string& name : names)
        EXPECT_TRUE(fs::is_regular_file(fs::path(ZOR_REPLAY_DIR) / (name + ".expected")))
            << name << ".script has no " << name << ".expected";
}

}  // namespace
}  // namespace zor
