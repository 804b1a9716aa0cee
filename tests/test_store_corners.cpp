// Paths from outside reach the terminal escaped and shortened, and a run with no usable home
// says so once and saves nowhere rather than into the working folder.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/paths.h"
#include "platform/os/settings_folder.h"
#include "platform/os/settings_store.h"
#include "tests/support/environment.h"
#include "tests/support/file_text.h"
#include "tests/support/game_process.h"
#include "tests/support/one_system.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/special_files.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

std::string read(const std::string& path) {
    return ::zor::testing::file_text(path);
}

// The first newline must be the last byte, which rules out both a missing newline and an earlier
// one. The empty string is refused first: its size() - 1 wraps round to npos, which is also what
// find returns, so it would pass the comparison.
bool one_clean_line(const std::string& s) {
    if (s.empty() || s.find('\n') != s.size() - 1) return false;
    // Without the cast, bytes of UTF-8 text such as "…" would be negative where char is signed,
    // and would count as control characters. DEL lies above 0x20 and needs its own test.
    for (char c : s.substr(0, s.size() - 1))
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// The game binary run with exactly these arguments and environment changes, no shell between.
struct Ended {
    int status;
    std::string err;
};
// `environment` holds "NAME=value" to set and "NAME" to remove.
Ended run_game(const std::vector<std::string>& arguments, const std::string& folder,
               const std::vector<std::string>& environment = {}) {
    testing::ChildOptions options;
    // This file lands in the working folder itself, so a test that lists the folder afterwards has
    // to expect it.
    options.error_file = join_path(folder, "err.txt");
    options.output_file = testing::kNullDevice;
    options.working_folder = folder;
    for (const std::string& e : environment) {
        // Only the first '=' divides name from value, so a value may hold more of them. An entry
        // without one becomes a nullopt, the mark for removal.
        const std::size_t eq = e.find('=');
        if (eq == std::string::npos)
            options.environment.emplace_back(e, std::nullopt);
        else
            options.environment.emplace_back(e.substr(0, eq), e.substr(eq + 1));
    }
    testing::GameProcess game(arguments, options);
    // 127 is what a shell returns for a command it cannot find; the tests here expect 0 or 2, so a
    // failed start cannot pass for a good run.
    if (!game.started()) return {127, "did not start"};
    // The error file is read only after the game has ended, when all it had to say is there.
    const int status = game.finish();
    return {status, read(options.error_file)};
}

TEST(StoreCorners, EchoedPathsAreEscapedAndShortened) {
    testing::ScratchFolder dir;
    // A regular file takes the place of a parent folder, so neither of the --store paths built
    // below it can be created.
    std::ofstream(utf8_path(dir.file("file"))) << "a file where a folder must be";
    const std::string hostile = dir.file("file") + "/\x1b[2J\nnext line\x7f";
    const std::string long_one = dir.file("file") + "/" + std::string(3000, 'p') + "/end";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        // Looked for in the first line of stderr. The doubled backslashes make it the printable
        // text \x1B, four characters, not the escape byte.
        std::string expected_part;
    } cases[] = {
        {"--store with control bytes",
         {"--headless", "--store", hostile},
         "/\\x1B[2J\\x0Anext line\\x7F as the store folder"},
        {"--store too long", {"--headless", "--store", long_one}, "…"},
        {"script path", {"--headless", dir.file("no\x1b[1mscript")}, "no\\x1B[1mscript"},
        {"unknown argument", {"--he\x1b[0madless"}, "--he\\x1B[0madless"},
    };
    for (const auto& c : cases) {
        const Ended r = run_game(c.arguments, dir.path());
        EXPECT_EQ(r.status, 2) << c.name;
        // If stderr holds no newline, npos + 1 wraps to 0 and the line comes out empty, which
        // one_clean_line then refuses.
        const std::string first_line = r.err.substr(0, r.err.find('\n') + 1);
        EXPECT_TRUE(one_clean_line(first_line)) << c.name << ": " << r.err;
        EXPECT_NE(first_line.find(c.expected_part), std::string::npos) << c.name << ": " << r.err;
        // The long path alone is over 3000 bytes, so a line that echoed it whole would fail here.
        EXPECT_LT(first_line.size(), 400u) << c.name;
    }
}

TEST(StoreCorners, LinuxTheSettingsFilesPathIsEscapedInTheStoresMessages) {
    ZOR_LINUX_ONLY("a Windows file name cannot hold control characters");
    testing::ScratchFolder dir;
    // The folder's name holds a terminal sequence that sets the window title; printed raw, it
    // would act on the player's terminal.
    const std::string folder = dir.file("cfg\x1b]0;title\x07");
    fs::create_directories(folder);
    std::ofstream(folder + "/ZOR.ini") << "damaged";
    std::vector<std::string> messages;
    SettingsStore store(folder, [&](const std::string& m) { messages.push_back(m); });
    // By the time this answers, the damaged file has been set aside under a new name and reported,
    // and the store counts as empty.
    EXPECT_TRUE(store.is_empty("ZOR"));
    ASSERT_EQ(messages.size(), 1u);
    // Messages reach the callback without their newline, so one is added for the check.
    EXPECT_TRUE(one_clean_line(messages[0] + "\n")) << messages[0];
    EXPECT_NE(messages[0].find("cfg\\x1B]0;title\\x07/ZOR.ini.corrupt-1"), std::string::npos)
        << messages[0];
}

// The folder that cannot be made is named inside the reason, and that name is escaped too.
TEST(StoreCorners, LinuxAFolderThatCannotBeMadeIsEscapedInTheSavesMessage) {
    ZOR_LINUX_ONLY("a Windows file name cannot hold control characters");
    testing::ScratchFolder dir;
    const std::string hostile = "\x1b]0;title\x07\nnext";
    std::ofstream(dir.file(hostile)) << "a file where a folder must be";
    // The first folder lies below a regular file. The second lies in /proc, where not even root
    // can create a folder, so the case also holds when the tests run as root.
    const struct {
        const char* name;
        std::string folder;
        const char* reason;
    } cases[] = {
        {"a file in the way", dir.file(hostile) + "/zorubaton", "exists and is not a folder"},
        {"no folder can be made there", "/proc/" + hostile + "/zorubaton", "cannot create folder"},
    };
    for (const auto& c : cases) {
        // Both ways to save must fail alike, with false and a single message: flush() writes what
        // put() left waiting, while save_now() has its callback put the value during the save.
        for (const bool by_flush : {false, true}) {
            std::vector<std::string> messages;
            SettingsStore store(c.folder, [&](const std::string& m) { messages.push_back(m); });
            if (by_flush) {
                store.put("ZOR", "1", "opti2", "600");
                EXPECT_FALSE(store.flush());
            } else {
                EXPECT_FALSE(store.save_now("ZOR", [&](const IniSections&, const IniSections&) {
                    store.put("ZOR", "1", "opti2", "600");
                }));
            }
            ASSERT_EQ(messages.size(), 1u) << c.name;
            EXPECT_TRUE(one_clean_line(messages[0] + "\n")) << c.name << ": " << messages[0];
            // Cut at the first " (", so that an escaped path earlier in the message cannot satisfy
            // the checks meant for the reason.
            const std::string reason = messages[0].substr(messages[0].find(" ("));
            EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << messages[0];
            EXPECT_NE(reason.find("\\x1B]0;title\\x07\\x0Anext"), std::string::npos)
                << c.name << ": " << messages[0];
        }
    }
}

// Whatever the environment, the folder is absolute or there is none.
TEST(StoreCorners, LinuxNoUsableHomeMeansNoFolder) {
    ZOR_LINUX_ONLY("the settings folder there is the roaming application data, not HOME's");
    // Copied into strings because the pointer getenv returns may no longer hold once the variable
    // is changed below.
    const std::optional<std::string> saved_home =
        std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
    const std::optional<std::string> saved_xdg =
        std::getenv("XDG_CONFIG_HOME") ? std::optional<std::string>(std::getenv("XDG_CONFIG_HOME"))
                                       : std::nullopt;
    // A null xdg removes the variable, while "" sets it to nothing. A relative value counts as
    // absent: "/home/u" with "cfg" falls back to /home/u/.config/zorubaton, and "rel" with "cfg"
    // leaves no folder at all. An absolute XDG_CONFIG_HOME is enough even when HOME is relative.
    const struct {
        const char* name;
        const char* home;
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"relative home", "rel/home", nullptr, ""},
        {"dot home", ".", "", ""},
        {"relative home, relative xdg", "rel", "cfg", ""},
        {"relative home, absolute xdg", "rel", "/x/cfg", "/x/cfg/zorubaton"},
        {"absolute home", "/home/u", "cfg", "/home/u/.config/zorubaton"},
    };
    using testing::set_env;
    using testing::unset_env;
    for (const auto& c : cases) {
        set_env("HOME", c.home);
        if (c.xdg)
            set_env("XDG_CONFIG_HOME", c.xdg);
        else
            unset_env("XDG_CONFIG_HOME");
        EXPECT_EQ(default_store_folder(), c.expected) << c.name;
    }
    // The environment belongs to the whole test process, so each variable is put back, or removed
    // again if it was not set before.
    saved_home ? set_env("HOME", *saved_home) : unset_env("HOME");
    saved_xdg ? set_env("XDG_CONFIG_HOME", *saved_xdg) : unset_env("XDG_CONFIG_HOME");
}

TEST(StoreCorners, AStoreWithoutAFolderSaysSoOnceAndWritesNothing) {
    testing::ScratchFolder dir;
    const fs::path was = fs::current_path();
    // Anything the store wrote to a relative path would now land in the empty scratch folder,
    // where the last check looks for it.
    fs::current_path(utf8_path(dir.path()));
    std::vector<std::string> messages;
    {
        // The store lives only inside this block, so it is destroyed while the scratch folder is
        // still the working one, and a write from its destructor would show too.
        SettingsStore store("", [&](const std::string& m) { messages.push_back(m); });
        EXPECT_TRUE(store.is_empty("ZOR"));
        EXPECT_EQ(store.get("ZOR", "1", "k", "fallback"), "fallback");
        // The value is taken without complaint; it is the saves below that refuse, by returning
        // false.
        store.put("ZOR", "1", "k", "v");
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.save_now("ZOR", [](const IniSections&, const IniSections&) {}));
        // Asking for a second file must not bring a second message or a second problem.
        EXPECT_TRUE(store.is_empty("Other"));
        const std::vector<StoreProblem> problems = store.take_problems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].kind, StoreProblem::Kind::no_folder);
    }
    fs::current_path(was);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("settings will not be saved"), std::string::npos) << messages[0];
    EXPECT_TRUE(fs::is_empty(utf8_path(dir.path()))) << "wrote into the working folder";
}

// The desktop game itself, started with no usable home.
TEST(StoreCorners, LinuxTheGameWithoutAHomeRunsAndWritesNothingInTheWorkingFolder) {
    ZOR_LINUX_ONLY("the settings folder there is the roaming application data, not HOME's");
#ifndef _WIN32
    std::vector<std::vector<std::string>> environments = {
        {"HOME=relative/home", "XDG_CONFIG_HOME"},
    };
    // No HOME and a user the password file does not know: only root can become one.
    constexpr uid_t kUnknownUser = 54321;
    // Three things are needed for this case: root's rights, an id with no password entry, and a
    // setpriv that runs. Otherwise only the relative HOME is tried.
    if (geteuid() == 0 && !getpwuid(kUnknownUser) &&
        std::system("setpriv --help > /dev/null 2>&1") == 0)
        environments.push_back({"HOME", "XDG_CONFIG_HOME", "SETPRIV"});
    for (const auto& environment : environments) {
        testing::ScratchFolder dir;
        // With these drivers SDL opens neither a window on a display nor a sound device, so the
        // desktop game runs on a machine that has none.
        std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
        std::vector<std::string> arguments = {"--quit-after-frames", "2"};
        bool as_unknown = false;
        // "SETPRIV" is a marker for this loop, not a variable; it is kept out of the environment
        // handed to run_game.
        for (const std::string& e : environment)
            if (e == "SETPRIV")
                as_unknown = true;
            else
                env.push_back(e);
        Ended r;
        if (as_unknown) {
            // The unknown user must be able to write here, or an empty folder would show only that
            // permissions stopped the game.
            fs::permissions(dir.path(), fs::perms::all);
            // setpriv execs the game as the unknown user, with the environment already set.
            const std::string command =
                "cd " + dir.path() +
                " && env -u HOME -u XDG_CONFIG_HOME SDL_VIDEODRIVER=offscreen "
                "SDL_AUDIODRIVER=dummy setpriv --reuid=54321 --regid=54321 --clear-groups " +
                ZOR_GAME_EXE + " --quit-after-frames 2 2> err.txt";
            // Braces evaluate from left to right, so the command has ended before its error file
            // is read.
            r = {testing::run_command(command), read(dir.file("err.txt"))};
        } else {
            r = run_game(arguments, dir.path(), env);
        }
        EXPECT_EQ(r.status, 0) << r.err;
        std::size_t told = 0;
        // Each search starts one byte after the last match, so a second telling would be counted
        // and fail the check for exactly one.
        for (std::size_t at = 0; (at = r.err.find("no settings folder", at)) != std::string::npos;
             ++at)
            ++told;
        EXPECT_EQ(told, 1u) << r.err;
        // Each run has a fresh scratch folder, so any name besides the redirected stderr's was
        // written by this run.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"err.txt"});
    }
#endif
}

}  // namespace
}  // namespace zor
