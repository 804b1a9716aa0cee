// Every recorded script under tests/replays runs through the game binary's headless driver and
// must print exactly its expected output: the regression net for every rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "tests/support/file_text.h"
#include "tests/support/run_command.h"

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

std::string read_all(const std::filesystem::path& path) {
    return ::zor::testing::file_text(path);
}

// Options for the driver from a first line "# args: --seed 7 --now ...", else none.
std::string driver_arguments(const std::string& script) {
    const std::string marker = "# args:";
    if (script.rfind(marker, 0) != 0) return "";
    return script.substr(marker.size(), script.find('\n') - marker.size());
}

// A dump line as a reader of a diff wants it: one line per key of the dump, nested objects
// spelt out by path ("arenas.Form4.bar", "controls.tama(0)"), and every object or array that
// holds nothing nested (a control, a timer, a list of numbers) kept whole on its line, as the
// driver printed it. Short lines with nothing nested (a trace line, the end) stay as they are.
class DumpLines {
public:
    explicit DumpLines(const std::string& line) : s_(line) {}

    // False when the line is not one JSON object; `out` then holds nothing of it.
    bool pretty(std::vector<std::string>& out) {
        std::vector<std::string> lines;
        skip_blanks();
        if (at_ >= s_.size() || s_[at_] != '{' || !value("", lines, true)) return false;
        skip_blanks();
        if (at_ != s_.size()) return false;
        out.insert(out.end(), lines.begin(), lines.end());
        return true;
    }

private:
    void skip_blanks() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t')) ++at_;
    }
    bool string_token(std::string& text) {
        if (at_ >= s_.size() || s_[at_] != '"') return false;
        const size_t start = ++at_;
        while (at_ < s_.size() && s_[at_] != '"') at_ += s_[at_] == '\\' ? 2 : 1;
        if (at_ >= s_.size()) return false;
        text = s_.substr(start, at_ - start);
        ++at_;
        return true;
    }
    // Reads one value; when it has something nested, writes its lines under `path`, else
    // leaves `flat` true and the caller prints its text whole.
    bool value(const std::string& path, std::vector<std::string>& lines, bool top = false) {
        skip_blanks();
        if (at_ >= s_.size()) return false;
        const size_t start = at_;
        const char open = s_[at_];
        if (open != '{' && open != '[') {
            std::string ignored;
            if (open == '"') return string_token(ignored);
            while (at_ < s_.size() && s_[at_] != ',' && s_[at_] != '}' && s_[at_] != ']') ++at_;
            return at_ > start;
        }
        const char close = open == '{' ? '}' : ']';
        ++at_;
        struct Member {
            std::string path;
            size_t begin, end;
            std::vector<std::string> lines;
        };
        std::vector<Member> members;
        bool nested = false;
        skip_blanks();
        for (int index = 0; at_ < s_.size() && s_[at_] != close; ++index) {
            std::string key = "[" + std::to_string(index) + "]";
            if (open == '{') {
                if (!string_token(key)) return false;
                skip_blanks();
                if (at_ >= s_.size() || s_[at_] != ':') return false;
                ++at_;
            }
            const std::string member_path = path.empty()  ? key
                                            : open == '{' ? path + "." + key
                                                          : path + key;
            skip_blanks();
            Member m{member_path, at_, 0, {}};
            nested |= at_ < s_.size() && (s_[at_] == '{' || s_[at_] == '[');
            if (!value(member_path, m.lines)) return false;
            m.end = at_;
            members.push_back(std::move(m));
            skip_blanks();
            if (at_ < s_.size() && s_[at_] == ',') {
                ++at_;
                skip_blanks();
            }
        }
        if (at_ >= s_.size()) return false;
        ++at_;
        const bool spelt_out = top ? nested : has_nested(start, at_);
        if (!spelt_out) {
            if (top) lines.push_back(s_.substr(start, at_ - start));
            return true;
        }
        if (top) lines.push_back("{");
        for (const Member& m : members) {
            if (m.lines.empty())
                lines.push_back("  " + m.path + ": " + s_.substr(m.begin, m.end - m.begin));
            else
                lines.insert(lines.end(), m.lines.begin(), m.lines.end());
        }
        if (top) lines.push_back("}");
        return true;
    }
    // Whether the value at [begin, end) holds an object or array inside it, strings aside.
    bool has_nested(size_t begin, size_t end) const {
        bool in_string = false;
        for (size_t i = begin + 1; i + 1 < end; ++i) {
            const char c = s_[i];
            if (in_string) {
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    in_string = false;
            } else if (c == '"') {
                in_string = true;
            } else if (c == '{' || c == '[') {
                return true;
            }
        }
        return false;
    }

    const std::string& s_;
    size_t at_ = 0;
};

// The driver's output as it is stored: each line spelt out by DumpLines.
std::vector<std::string> stored_form(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        DumpLines d(line);
        if (!d.pretty(lines)) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ReplayForm, ADumpIsSpeltOutOneKeyOrControlALine) {
    const std::string dump =
        R"j({"t":5,"shared":{"Score":[1,2],"When":["a,]b"]},"arenas":{"Form4":{"bar":[2,4],"lv":3}},)j"
        R"j("controls":{"tama(0)":{"Left":1.5,"Caption":"{x}"}},"cues":[{"file":"snd.wav"}],"m":[]})j";
    EXPECT_EQ(stored_form(dump + "\n" + R"j({"tick":3,"t":46.875,"sum":"0a"})j" + "\nnot json\n"),
              (std::vector<std::string>{"{", "  t: 5", "  shared.Score: [1,2]",
                                        R"j(  shared.When: ["a,]b"])j", "  arenas.Form4.bar: [2,4]",
                                        "  arenas.Form4.lv: 3",
                                        R"j(  controls.tama(0): {"Left":1.5,"Caption":"{x}"})j",
                                        R"j(  cues[0]: {"file":"snd.wav"})j", "  m: []", "}",
                                        R"j({"tick":3,"t":46.875,"sum":"0a"})j", "not json"}));
}

class Replay : public ::testing::TestWithParam<std::string> {};

TEST_P(Replay, PrintsWhatWasRecorded) {
    const fs::path script = fs::path(ZOR_REPLAY_DIR) / (GetParam() + ".script");
    const fs::path expected = fs::path(ZOR_REPLAY_DIR) / (GetParam() + ".expected");
    const fs::path work = fs::temp_directory_path() /
                          ("zor-replay-" + GetParam() + "-" + std::to_string(current_process_id()));
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path out = work / "out.txt";
    const std::string command = testing::game_program() + " --headless --store " +
                                (work / "store").string() + " " +
                                driver_arguments(read_all(script)) + " " + script.string() + " > " +
                                out.string() + " 2> " + (work / "err.txt").string();
    const int status = testing::run_command(command);
    // The store's folder differs from run to run, as does the separator after it; the help
    // screen names it. The output is JSON, where a backslash comes doubled.
    std::string output = read_all(out);
    const std::string store = (work / "store").string();
    const auto in_json = [](std::string text) {
        for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 2))
            text.insert(at, 1, '\\');
        return text;
    };
    for (const auto& [named, as] :
         {std::pair{in_json(join_path(store, "")), "$STORE/"}, std::pair{in_json(store), "$STORE"}})
        for (size_t at = output.find(named); at != std::string::npos; at = output.find(named, at))
            output.replace(at, named.size(), as);
    const std::vector<std::string> actual = stored_form(output);
    std::string actual_text;
    for (const std::string& line : actual) actual_text += line + "\n";
    if (std::getenv("ZOR_UPDATE_REPLAYS")) std::ofstream(expected, std::ios::binary) << actual_text;
    std::ofstream(work / "actual.expected", std::ios::binary) << actual_text;
    EXPECT_EQ(status, 0) << read_all(work / "err.txt");

    const std::vector<std::string> wanted = lines_of(read_all(expected));
    size_t first = 0;
    while (first < wanted.size() && first < actual.size() && wanted[first] == actual[first])
        ++first;
    if (first == wanted.size() && first == actual.size()) {
        fs::remove_all(work);
        return;
    }
    // The nearest trace line above names the last tick that still agreed.
    std::string last_trace = "none";
    for (size_t i = first; i-- > 0;)
        if (actual[i].rfind(R"j({"tick":)j", 0) == 0) {
            last_trace = actual[i];
            break;
        }
    auto shown = [](const std::vector<std::string>& lines, size_t i) {
        if (i >= lines.size()) return std::string("(the end)");
        return lines[i].size() > 300 ? lines[i].substr(0, 300) + " …" : lines[i];
    };
    ADD_FAILURE() << "replay " << GetParam() << " parts from " << expected.filename().string()
                  << " at its line " << first + 1 << ":\n  expected: " << shown(wanted, first)
                  << "\n  actual:   " << shown(actual, first)
                  << "\n  the last trace line that agreed: " << last_trace
                  << "\n  the whole actual output: " << (work / "actual.expected").string()
                  << " (diff it with the .expected)";
}

INSTANTIATE_TEST_SUITE_P(Recorded, Replay, ::testing::ValuesIn(replay_names()),
                         [](const auto& info) { return info.param; });

// An empty or half-recorded folder, or one with an orphan output, must fail, not pass for want of
// replays to run.
TEST(RecordedReplays, EveryScriptHasItsExpectedOutput) {
    const std::vector<std::string> names = replay_names();
    EXPECT_FALSE(names.empty()) << "no replay under " << ZOR_REPLAY_DIR;
    for (const std::string& name : names)
        EXPECT_TRUE(fs::is_regular_file(fs::path(ZOR_REPLAY_DIR) / (name + ".expected")))
            << name << ".script has no " << name << ".expected";
    // An expected output whose script is gone would be checked by nothing.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ZOR_REPLAY_DIR, ec))
        if (entry.path().extension() == ".expected") {
            EXPECT_TRUE(fs::is_regular_file(fs::path(entry.path()).replace_extension(".script")))
                << entry.path().filename().string() << " has no .script";
        }
}

}  // namespace
}  // namespace zor
