// The layers as the build must keep them: each folder includes only the folders below it, and
// SDL is seen by its backend alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace zor {
namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;  // relative to the source folder
    int line;
    std::string target;  // as written between the quotes or angle brackets
    bool angled;
};

// Every #include in the given folders of the source tree.
std::vector<Include> includes_under(const std::vector<std::string>& folders) {
    const fs::path root = ZOR_SOURCE_DIR;
    const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    for (const auto& folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            std::string text;
            for (int line = 1; std::getline(in, text); ++line) {
                std::smatch m;
                if (std::regex_search(text, m, include_line))
                    found.push_back({fs::relative(entry.path(), root).generic_string(), line,
                                     m[2].str(), m[1].str() == "<"});
            }
        }
    }
    return found;
}

// The folders of the game and what each may include, besides itself. Listed bottom up.
const std::map<std::string, std::vector<std::string>> kMayInclude = {
    {"platform/formats/", {}},
    {"platform/os/", {"platform/formats/"}},
    {"platform/forms/", {"platform/os/", "platform/formats/"}},
    {"platform/headless/", {"platform/forms/", "platform/os/", "platform/formats/"}},
    {"platform/sdl/", {"platform/forms/", "platform/os/", "platform/formats/"}},
    {"platform/web/", {"platform/sdl/", "platform/forms/", "platform/os/", "platform/formats/"}},
    {"module1/", {"platform/forms/", "platform/os/", "platform/formats/"}},
    {"media/", {"platform/forms/", "platform/os/", "platform/formats/"}},
    {"records/", {"module1/", "platform/forms/", "platform/os/", "platform/formats/"}},
    {"arena/",
     {"records/", "media/", "module1/", "platform/forms/", "platform/os/", "platform/formats/"}},
    {"screens/",
     {"records/", "media/", "module1/", "platform/forms/", "platform/os/", "platform/formats/"}},
    {"app/", {"screens/", "arena/", "records/", "media/", "module1/", "platform/"}},
};

std::string folder_of(const std::string& file) {
    std::string best;
    for (const auto& [folder, allowed] : kMayInclude)
        if (file.rfind(folder, 0) == 0 && folder.size() > best.size()) best = folder;
    return best;
}

bool starts_with_any(const std::string& s, const std::vector<std::string>& prefixes) {
    for (const auto& p : prefixes)
        if (s.rfind(p, 0) == 0) return true;
    return false;
}

TEST(Layers, NoFolderIncludesAFolderAboveIt) {
    const auto all =
        includes_under({"platform", "module1", "media", "records", "arena", "screens", "app"});
    ASSERT_GT(all.size(), 100u) << "the scan found too little to mean anything";
    for (const auto& inc : all) {
        if (inc.angled) continue;
        const std::string own = folder_of(inc.file);
        ASSERT_FALSE(own.empty()) << inc.file << " lies in no known layer";
        auto allowed = kMayInclude.at(own);
        allowed.push_back(own);
        allowed.push_back("media/art/");  // generated pictures, data only
        EXPECT_TRUE(starts_with_any(inc.target, allowed))
            << inc.file << ":" << inc.line << " includes \"" << inc.target << "\"";
    }
}

TEST(Layers, OnlyTheDesktopBackendSeesSdl) {
    const auto all = includes_under({"platform", "module1", "media", "records", "arena", "screens",
                                     "app", "tests", "tools", "fuzz", "bench"});
    const std::regex sdl_header(R"(^(SDL2/)?SDL[_a-z0-9]*\.h$)");
    for (const auto& inc : all) {
        if (inc.file.rfind("platform/sdl/", 0) == 0) continue;
        // The tests' own SDL helpers (a virtual pad, events made from plain values), linked into
        // the tests alone: the one exception.
        if (inc.file.rfind("tests/support/sdl/", 0) == 0) continue;
        // The benchmarks' reference is the least SDL program that shows a frame: SDL is its point.
        if (inc.file == "bench/reference.cpp" || inc.file == "bench/floor.cpp") continue;
        EXPECT_FALSE(std::regex_match(inc.target, sdl_header))
            << inc.file << ":" << inc.line << " includes " << inc.target;
    }
}

}  // namespace
}  // namespace zor
