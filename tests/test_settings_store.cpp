#include <fcntl.h>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <io.h>
#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/file_calls.h"
#include "platform/os/folder_lock.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/settings_folder.h"
#include "platform/os/settings_store.h"
#include "platform/os/temporary_folder.h"
#include "tests/support/child_task.h"
#include "tests/support/environment.h"
#include "tests/support/file_text.h"
#include "tests/support/one_system.h"
#include "tests/support/special_files.h"

namespace zor {

// Swaps the raw calls the store saves with, to play a full disk or a failing rename.
struct SettingsStoreTestAccess {
    static SettingsStore::FileCalls& calls(SettingsStore& store) { return store.calls_; }
};

}  // namespace zor

namespace {

namespace fs = std::filesystem;
using zor::SettingsStore;
using zor::SettingsStoreTestAccess;

std::string read_bytes(const std::string& path) {
    return ::zor::testing::file_text(path);
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(zor::utf8_path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(zor::utf8_path(path), ec));
}

bool is_file(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(zor::utf8_path(path), ec));
}

void make_folder_at(const std::string& path) {
    ASSERT_TRUE(fs::create_directory(zor::utf8_path(path))) << path;
}

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    // The lock file is the lock's own, made by the first save.
    for (const auto& entry : fs::directory_iterator(zor::utf8_path(folder)))
        if (entry.path().filename() != zor::kFolderLockFile)
            names.insert(zor::path_text(entry.path().filename()));
    return names;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

#ifndef _WIN32
unsigned mode_of(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

bool running_as_root() {
    return geteuid() == 0;
}

constexpr uid_t kNobody = 65534;

// Runs `body` as a user whom permissions stop: as itself when not root, else in a child
// process that drops to nobody, with `root` handed over to that user first.
void as_unprivileged(const std::string& root, const std::function<void()>& body) {
    if (!running_as_root()) {
        body();
        return;
    }
    if (!getpwuid(kNobody)) GTEST_SKIP() << "running as root and no unprivileged user to become";
    for (const auto& entry : fs::recursive_directory_iterator(root))
        lchown(entry.path().c_str(), kNobody, kNobody);
    lchown(root.c_str(), kNobody, kNobody);
    EXPECT_EXIT(
        {
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
            body();
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

// "[1]\n" and key lines, `size` bytes in all, every byte of it a setting.
std::string settings_of_size(std::size_t size) {
    std::string text = "[1]\n";
    for (int n = 0; text.size() < size; ++n) {
        std::string line = "k" + std::to_string(n) + "=";
        line += std::string(std::min<std::size_t>(200, size - text.size() - line.size() - 1), 'v');
        text += line + "\n";
    }
    return text;
}

// A real temporary folder per test; `folder` (not yet created) is where the store lives.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = zor::join_path(zor::temporary_base().path, "zor-settings-XXXXXX");
        ASSERT_TRUE(zor::make_unique_folder(root)) << std::strerror(errno);
        folder = zor::join_path(root, "cfg");
    }
    void TearDown() override {
        std::error_code ec;
#ifndef _WIN32
        if (exists(folder)) chmod(folder.c_str(), 0700);
#endif
        fs::remove_all(zor::utf8_path(root), ec);
    }

    SettingsStore store() {
        return SettingsStore(folder, [this](const std::string& m) { messages.push_back(m); });
    }
    void make_folder() {
        ASSERT_TRUE(fs::create_directories(zor::utf8_path(folder)));
    }
    std::string in_folder(const std::string& name) const {
        return zor::join_path(folder, name);
    }

    // A game-like file saved through the store, so later steps have an old version to keep.
    std::string save_old_version() {
        SettingsStore s = store();
        s.put("ZOR", "1", "opti0", "old");
        s.put("ZOR", "1", "HI3", "12345");
        EXPECT_TRUE(s.flush());
        return read_bytes(in_folder("ZOR.ini"));
    }

    std::string root;
    std::string folder;
    std::vector<std::string> messages;
};

// ---- Where settings live ----

class DefaultFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_xdg = get("XDG_CONFIG_HOME");
        saved_home = get("HOME");
    }
    void TearDown() override {
        set("XDG_CONFIG_HOME", saved_xdg);
        set("HOME", saved_home);
    }
    static std::optional<std::string> get(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value)
            zor::testing::set_env(name, *value);
        else
            zor::testing::unset_env(name);
    }
    std::optional<std::string> saved_xdg, saved_home;
};

TEST_F(DefaultFolderTest, LinuxFollowsXdgThenHomeThenPasswordDatabase) {
    ZOR_LINUX_ONLY("the settings folder there is the roaming application data (WindowsFiles)");
#ifndef _WIN32
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const std::string account_home = entry->pw_dir;

    const struct {
        const char* name;
        std::optional<std::string> xdg, home;
        std::string expected;
    } cases[] = {
        {"absolute xdg", "/x/cfg", "/home/u", "/x/cfg/zorubaton"},
        {"xdg with trailing slash", "/x/cfg/", "/home/u", "/x/cfg/zorubaton"},
        {"xdg unset", std::nullopt, "/home/u", "/home/u/.config/zorubaton"},
        {"xdg empty", "", "/home/u", "/home/u/.config/zorubaton"},
        {"xdg relative", "rel/cfg", "/home/u", "/home/u/.config/zorubaton"},
        {"home unset", std::nullopt, std::nullopt, account_home + "/.config/zorubaton"},
        {"home empty", "", "", account_home + "/.config/zorubaton"},
    };
    for (const auto& c : cases) {
        set("XDG_CONFIG_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(zor::default_store_folder(), c.expected) << c.name;
    }
#endif
}

TEST_F(StoreTest, PlainApplicationNameIsTheFileName) {
    SettingsStore s = store();
    s.put("ZOR", "1", "opti0", "3");
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(names_in(folder), std::set<std::string>{"ZOR.ini"});
}

TEST_F(StoreTest, HostileApplicationNamesStayInsideTheFolderAndApart) {
    const std::vector<std::string> names = {
        "",
        ".",
        "..",
        "../escape",
        "../../etc/passwd",
        "a/b",
        "/abs",
        "a\\b",
        ".hidden",
        "sp ace",
        "ゾル",
        "a%2Fb",
        "%",
        "a/b/../c",
        "ZOR.ini",
        "x.ini.bak",
        std::string("nul\0x", 5),
    };
    {
        SettingsStore s = store();
        s.put("ZOR", "1", "k", "plain");
        for (const auto& name : names) s.put(name, "1", "k", name);
        ASSERT_TRUE(s.flush());
    }
    EXPECT_EQ(names_in(root), std::set<std::string>{"cfg"});
    const std::set<std::string> files = names_in(folder);
    EXPECT_EQ(files.size(), names.size() + 1) << "two applications share a file";
    for (const auto& file : files) {
        EXPECT_TRUE(is_file(in_folder(file))) << file;
        EXPECT_NE(file[0], '.') << file;
        EXPECT_EQ(file.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789_.-%"),
                  std::string::npos)
            << file;
    }
    SettingsStore again = store();
    EXPECT_EQ(again.get("ZOR", "1", "k", "?"), "plain");
    for (const auto& name : names) EXPECT_EQ(again.get(name, "1", "k", "?"), name) << name;
    EXPECT_TRUE(messages.empty());
}

// ---- Format ----

TEST_F(StoreTest, WritesSortedSectionsAndKeysWithMinimalEscapes) {
    SettingsStore s = store();
    s.put("ZOR", "2", "b", "x");
    s.put("ZOR", "1", "opti0", "3");
    s.put("ZOR", "1", "HIc0", "ゾルバトン");
    s.put("ZOR", "1", "HI0", "a=b;c#d[e]");
    s.put("ZOR", "2", "a=b", " padded ");
    s.put("ZOR", "2", "#k", "tab\there\nnext\\");
    s.put("ZOR", "[s]", "[k]", "");
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(read_bytes(in_folder("ZOR.ini")),
              "[1]\n"
              "HI0=a=b;c#d[e]\n"
              "HIc0=ゾルバトン\n"
              "opti0=3\n"
              "\n"
              "[2]\n"
              "\\#k=tab\\there\\nnext\\\\\n"
              "a\\=b=\\x20padded\\x20\n"
              "b=x\n"
              "\n"
              "[\\[s\\]]\n"
              "\\[k]=\n");
}

TEST_F(StoreTest, NastyTextRoundTripsAsValueKeyAndSection) {
    const std::vector<std::string> nasty = {
        "",
        " ",
        "  lead",
        "trail  ",
        " both ",
        "a=b",
        "=",
        "==x",
        ";semi",
        "#hash",
        "[x]",
        "[",
        "]",
        "\\",
        "back\\slash",
        "\\n not a newline",
        "x\\x41",
        "line1\nline2",
        "cr\r",
        "\r\n",
        "\ttab",
        "tab\t",
        "\x01\x1f\x7f",
        std::string("nul\0mid", 7),
        std::string(1, '\0'),
        "ゾルバトン",
        "ハイスコア = 9 ; 最高",
        std::string("\xEF\xBB\xBF") + "bom",
        "\xff\xfe",
        "\xe3\x82",
        "\xed\xa0\x80",
        "\xc0\xaf",
        "%41",
    };
    {
        SettingsStore s = store();
        for (std::size_t i = 0; i < nasty.size(); ++i) {
            const std::string n = std::to_string(i);
            s.put("ZOR", "values", "k" + n, nasty[i]);
            s.put("ZOR", "keys", nasty[i], "v" + n);
            s.put("ZOR", nasty[i], "k", "s" + n);
        }
        ASSERT_TRUE(s.flush());
    }
    const std::string bytes = read_bytes(in_folder("ZOR.ini"));
    for (char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        EXPECT_FALSE((u < 0x20 && c != '\n') || u == 0x7F) << "raw control byte " << int(u);
    }

    SettingsStore again = store();
    for (std::size_t i = 0; i < nasty.size(); ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(again.get("ZOR", "values", "k" + n, "?"), nasty[i]) << "value #" << i;
        EXPECT_EQ(again.get("ZOR", "keys", nasty[i], "?"), "v" + n) << "key #" << i;
        EXPECT_EQ(again.get("ZOR", nasty[i], "k", "?"), "s" + n) << "section #" << i;
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(StoreTest, KeysAndSectionsAreCaseSensitive) {
    {
        SettingsStore s = store();
        s.put("ZOR", "1", "HIc4", "lower c");
        s.put("ZOR", "1", "HIC4", "upper C");
        s.put("ZOR", "1", "hic4", "all lower");
        s.put("ZOR", "a", "k", "small");
        s.put("ZOR", "A", "k", "capital");
        ASSERT_TRUE(s.flush());
    }
    SettingsStore again = store();
    EXPECT_EQ(again.get("ZOR", "1", "HIc4", "?"), "lower c");
    EXPECT_EQ(again.get("ZOR", "1", "HIC4", "?"), "upper C");
    EXPECT_EQ(again.get("ZOR", "1", "hic4", "?"), "all lower");
    EXPECT_EQ(again.get("ZOR", "a", "k", "?"), "small");
    EXPECT_EQ(again.get("ZOR", "A", "k", "?"), "capital");
}

TEST_F(StoreTest, ReadsHandEditedFiles) {
    make_folder();
    write_bytes(in_folder("ZOR.ini"),
                "; written by hand\n"
                "# another comment\n"
                "   \n"
                "[ 1 ]\n"
                "  opti0 =  3  \n"
                "\tHI3\t=\tfirst\n"
                "HI3 = second\n"
                "eq = a=b;c#d\n"
                "   ; indented comment\n"
                "[2]\n"
                "x=1\n"
                "[1]\n"
                "later=yes\n"
                "blank=\n");
    SettingsStore s = store();
    EXPECT_EQ(s.get("ZOR", "1", "opti0", "?"), "3");
    EXPECT_EQ(s.get("ZOR", "1", "HI3", "?"), "second");  // the last one wins
    EXPECT_EQ(s.get("ZOR", "1", "eq", "?"), "a=b;c#d");
    EXPECT_EQ(s.get("ZOR", "1", "later", "?"), "yes");
    EXPECT_EQ(s.get("ZOR", "1", "blank", "?"), "");
    EXPECT_EQ(s.get("ZOR", "2", "x", "?"), "1");
    EXPECT_EQ(s.get("ZOR", "1", "missing", "fallback"), "fallback");
    EXPECT_EQ(s.get("ZOR", "3", "x", "fallback"), "fallback");
    EXPECT_TRUE(messages.empty());
}

TEST_F(StoreTest, AcceptsWindowsLineEndingsBomAndLimitSize) {
    std::string at_limit = "[1]\nk=v\nj=w\n;";
    at_limit += std::string((1u << 20) - at_limit.size() - 1, 'x') + "\n";
    ASSERT_EQ(at_limit.size(), 1u << 20);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"crlf", "[1]\r\nk=v\r\nj = w \r\n"},
        {"bom", "\xEF\xBB\xBF[1]\nk=v\nj=w\n"},
        {"bom and crlf", "\xEF\xBB\xBF; note\r\n[1]\r\nk=v\r\nj=w"},
        {"no final newline", "[1]\nk=v\nj=w"},
        {"exactly 1 MiB", at_limit},
    };
    make_folder();
    for (const auto& c : cases) {
        write_bytes(in_folder("ZOR.ini"), c.bytes);
        SettingsStore s = store();
        EXPECT_EQ(s.get("ZOR", "1", "k", "?"), "v") << c.name;
        EXPECT_EQ(s.get("ZOR", "1", "j", "?"), "w") << c.name;
        EXPECT_TRUE(exists(in_folder("ZOR.ini"))) << c.name;
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(StoreTest, IsEmptyUntilSomeKeyIsStored) {
    SettingsStore fresh = store();
    EXPECT_TRUE(fresh.is_empty("ZOR"));
    fresh.put("ZOR", "1", "k", "");
    EXPECT_FALSE(fresh.is_empty("ZOR"));
    EXPECT_FALSE(exists(in_folder("ZOR.ini"))) << "put must not write before flush";

    make_folder();
    write_bytes(in_folder("Headers.ini"), "[1]\n[2]\n");
    write_bytes(in_folder("Keyed.ini"), "[1]\nk=v\n");
    SettingsStore s = store();
    EXPECT_TRUE(s.is_empty("Headers"));
    EXPECT_FALSE(s.is_empty("Keyed"));
}

// ---- Damaged files ----

TEST_F(StoreTest, DamagedFileIsMovedAsideAndReported) {
    std::string garbage;
    for (int i = 0; i < 512; ++i) garbage += static_cast<char>((i * 151 + 7) & 0xFF);
    const std::string big = "[1]\n" + std::string(2u << 20, 'x') + "=v\n";
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;  // part of the message
    } cases[] = {
        {"garbage bytes", garbage, ""},
        {"NUL byte", std::string("[1]\nk=v\0w\n", 10), "NUL"},
        {"2 MiB", big, "1 MiB"},
        // It loaded, and then no save could ever fit under the limit again.
        {"exactly 1 MiB of settings", settings_of_size(1u << 20), "more than 960 KiB of settings"},
        {"line without '='", "[1]\nk=v\njustaword\n", "line 3"},
        {"key before any section", "k=v\n[1]\n", "before any"},
        {"invalid UTF-8", "[1]\nk=\xff\n", "UTF-8"},
        {"overlong UTF-8", "[1]\nk=\xe0\x80\xaf\n", "UTF-8"},
        {"UTF-8 surrogate", "[1]\nk=\xed\xa0\x80\n", "UTF-8"},
        {"truncated UTF-8", "[1]\nk=\xe3\x82\n", "UTF-8"},
        {"unknown escape", "[1]\nk=\\q\n", "escape"},
        {"trailing backslash", "[1]\nk=v\\\n", "escape"},
        {"short hex escape", "[1]\nk=\\x4\n", "escape"},
        {"bad hex digits", "[1]\nk=\\xG1\n", "escape"},
        {"unclosed section", "[1\nk=v\n", "]"},
        {"text after section", "[1] x\nk=v\n", "]"},
        {"escaped closing bracket", "[1\\]\nk=v\n", "]"},
    };
    for (const auto& c : cases) {
        fs::remove_all(zor::utf8_path(folder));
        make_folder();
        write_bytes(in_folder("ZOR.ini"), c.bytes);
        messages.clear();
        SettingsStore s = store();
        EXPECT_EQ(s.get("ZOR", "1", "k", "fallback"), "fallback") << c.name;
        EXPECT_EQ(s.get("ZOR", "1", "k0", "fallback"), "fallback") << c.name;
        EXPECT_TRUE(s.is_empty("ZOR")) << c.name;
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_TRUE(contains(messages[0], in_folder("ZOR.ini") + " ")) << messages[0];
        EXPECT_TRUE(contains(messages[0], in_folder("ZOR.ini.corrupt-1"))) << messages[0];
        EXPECT_TRUE(contains(messages[0], c.reason)) << messages[0];
        EXPECT_FALSE(exists(in_folder("ZOR.ini"))) << c.name;
        EXPECT_EQ(read_bytes(in_folder("ZOR.ini.corrupt-1")), c.bytes) << c.name;
    }
}

TEST_F(StoreTest, FolderOrFifoInPlaceOfTheFileIsMovedAside) {
    make_folder();
    make_folder_at(in_folder("ZOR.ini"));
    write_bytes(in_folder("ZOR.ini/inside"), "kept");
    // Only POSIX systems have FIFOs.
    using zor::testing::kHaveFifos;
    if (kHaveFifos) {
        ASSERT_TRUE(zor::testing::make_fifo(in_folder("Pipe.ini")));
    }

    SettingsStore s = store();
    EXPECT_TRUE(s.is_empty("ZOR"));
    EXPECT_TRUE(s.is_empty("Pipe"));  // must not block waiting for a writer
    ASSERT_EQ(messages.size(), kHaveFifos ? 2u : 1u);
    EXPECT_TRUE(contains(messages[0], "not a regular file")) << messages[0];
    EXPECT_EQ(read_bytes(in_folder("ZOR.ini.corrupt-1/inside")), "kept");
    if (kHaveFifos) {
        EXPECT_TRUE(exists(in_folder("Pipe.ini.corrupt-1")));
    }

    s.put("ZOR", "1", "k", "v");
    ASSERT_TRUE(s.flush());
    EXPECT_TRUE(is_file(in_folder("ZOR.ini")));
}

TEST_F(StoreTest, DamagedFileFallsBackToBackup) {
    make_folder();
    write_bytes(in_folder("ZOR.ini"), "not settings\n");
    write_bytes(in_folder("ZOR.ini.bak"), "[1]\nk=from backup\n");
    SettingsStore s = store();
    EXPECT_EQ(s.get("ZOR", "1", "k", "?"), "from backup");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(contains(messages[0], "moved it to " + in_folder("ZOR.ini.corrupt-1") +
                                          "; read the previous save " + in_folder("ZOR.ini.bak")))
        << messages[0];
    const std::vector<zor::StoreProblem> problems = s.take_problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, zor::StoreProblem::Kind::damaged);
    EXPECT_EQ(problems[0].used, in_folder("ZOR.ini.bak"));
    EXPECT_EQ(read_bytes(in_folder("ZOR.ini.corrupt-1")), "not settings\n");
    EXPECT_EQ(read_bytes(in_folder("ZOR.ini.bak")), "[1]\nk=from backup\n");
}

TEST_F(StoreTest, MissingFileFallsBackToBackupQuietly) {
    make_folder();
    write_bytes(in_folder("ZOR.ini.bak"), "[1]\nk=from backup\n");
    SettingsStore s = store();
    EXPECT_EQ(s.get("ZOR", "1", "k", "?"), "from backup");
    EXPECT_TRUE(messages.empty());
}

TEST_F(StoreTest, DamagedFileAndBackupBothMovedAsideThenStartEmpty) {
    make_folder();
    write_bytes(in_folder("ZOR.ini"), "bad main\n");
    write_bytes(in_folder("ZOR.ini.bak"), "[1]\nk=\xfe\n");
    SettingsStore s = store();
    EXPECT_TRUE(s.is_empty("ZOR"));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(contains(messages[0], in_folder("ZOR.ini.corrupt-1"))) << messages[0];
    EXPECT_TRUE(contains(messages[1], in_folder("ZOR.ini.bak.corrupt-1"))) << messages[1];
    EXPECT_EQ(read_bytes(in_folder("ZOR.ini.corrupt-1")), "bad main\n");
    EXPECT_EQ(read_bytes(in_folder("ZOR.ini.bak.corrupt-1")), "[1]\nk=\xfe\n");
}

TEST_F(StoreTest, MovingAsideNeverReplacesAnEarlierDamagedCopy) {
    make_folder();
    write_bytes(in_folder("ZOR.ini.corrupt-1"), "first");
    write_bytes(in_folder("ZOR.ini.corrupt-2"), "second");
    write_bytes(in_folder("ZOR.ini"), "third");
    SettingsStore s = store();
    EXPECT_TRUE(s.is_empty("ZOR"));
    EXPECT_EQ(read_bytes(in_folder("ZOR.ini.corrupt-1")), "first");
    EXPECT_EQ(read_bytes(in_folder("ZOR.ini.corrupt-2")), "second");
    EXPECT_EQ(read_bytes(in_folder("ZOR.ini.corrupt-3")), "third");

    // A folder cannot be hard-linked aside, and renaming it would replace an empty folder.
    make_folder_at(in_folder("Dir.ini"));
    make_folder_at(in_folder("Dir.ini.corrupt-1"));
    write_bytes(in_folder("Dir.ini/inside"), "kept");
    EXPECT_TRUE(s.is_empty("Dir"));
    EXPECT_TRUE(fs::is_empty(zor::utf8_path(in_folder("Dir.ini.corrupt-1"))));
    EXPECT_EQ(read_bytes(in_folder("Dir.ini.corrupt-2/inside")), "kept");
}

TEST_F(StoreTest, DefaultReporterWritesOneLineToStderrAndNothingOtherwise) {
    const std::string captured = zor::join_path(root, "stderr");
    std::fflush(stderr);
    const int saved = dup(2);
    const int fd = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    dup2(fd, 2);
    close(fd);

    {
        SettingsStore quiet(folder);
        quiet.put("ZOR", "1", "k", "v");
        EXPECT_TRUE(quiet.flush());
        EXPECT_EQ(SettingsStore(folder).get("ZOR", "1", "k", "?"), "v");
    }
    std::fflush(stderr);
    const std::string normal_run = read_bytes(captured);

    write_bytes(in_folder("Bad.ini"), "garbage");
    SettingsStore(folder).is_empty("Bad");
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);

    EXPECT_EQ(normal_run, "");
    const std::string text = read_bytes(captured);
    EXPECT_EQ(text.rfind("zorubaton: ", 0), 0u) << text;
    EXPECT_TRUE(contains(text, in_folder("Bad.ini.corrupt-1"))) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
}

TEST_F(StoreTest, FileJustUnderTheRoomToGrowLoadsAndTakesTheGamesValues) {
    make_folder();
    write_bytes(in_folder("ZOR.ini"), settings_of_size((960u << 10) - 200));
    SettingsStore s = store();
    EXPECT_FALSE(s.is_empty("ZOR"));
    for (int n = 0; n < 5; ++n) s.put("ZOR", "1", "HI" + std::to_string(n), "12345");
    s.put("ZOR", "1", "HIc0", "2026/12/20 12:00:00 ゾルバトン");
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(SettingsStore(folder).get("ZOR", "1", "HIc0", "?"), "2026/12/20 12:00:00 ゾルバトン");
}

// A file the user may not read is not damaged: it stays where it is, untouched, and no save
// replaces it, while the game runs on defaults.
TEST_F(StoreTest, LinuxUnreadableFileIsLeftAsItIsAndNeverSavedOver) {
    ZOR_LINUX_ONLY("staged by a file mode; Windows has access lists in their place");
#ifndef _WIN32
    const std::string old_bytes = save_old_version();
    chmod(in_folder("ZOR.ini").c_str(), 0000);
    as_unprivileged(root, [&] {
        SettingsStore s = store();
        EXPECT_EQ(s.get("ZOR", "1", "opti0", "default"), "default");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "settings file " + in_folder("ZOR.ini") +
                                   " cannot be opened: Permission denied; starting with "
                                   "defaults, and it will not be saved over");
        s.put("ZOR", "1", "opti0", "new");
        EXPECT_FALSE(s.flush());
        EXPECT_FALSE(s.flush());
        ASSERT_EQ(messages.size(), 2u) << "reported on every retry";
        EXPECT_EQ(messages[1], "could not save settings to " + in_folder("ZOR.ini") + " (" +
                                   in_folder("ZOR.ini") +
                                   " could not be read at start); the file on disk is unchanged");
        EXPECT_EQ(names_in(folder), (std::set<std::string>{"ZOR.ini"}));
    });
    chmod(in_folder("ZOR.ini").c_str(), 0600);
    EXPECT_EQ(read_bytes(in_folder("ZOR.ini")), old_bytes);
#endif
}

// ---- Saving ----

TEST_F(StoreTest, LinuxAFolderThatCannotBeListedIsLockedAndItsSavesAreNotToldAsFailed) {
    ZOR_LINUX_ONLY("staged by a folder's mode; Windows has access lists in their place");
#ifndef _WIN32
    make_folder();
    chmod(folder.c_str(), 0300);
    as_unprivileged(root, [&] {
        {
            SettingsStore s = store();
            s.put("ZOR", "1", "opti0", "first");
            EXPECT_TRUE(s.flush());
            EXPECT_TRUE(s.save_now("ZOR", [&](const zor::IniSections&, const zor::IniSections&) {
                s.put("ZOR", "1", "opti0", "second");
            }));
            EXPECT_TRUE(messages.empty()) << messages[0];
        }
        EXPECT_EQ(SettingsStore(folder).get("ZOR", "1", "opti0", "?"), "second");
        // The lock is really taken there: a copy holding it keeps this save out.
        const zor::FolderLock holder(folder, std::chrono::milliseconds(0));
        ASSERT_TRUE(holder.held()) << holder.problem();
        SettingsStore s = store();
        EXPECT_FALSE(s.save_now("ZOR", [&](const zor::IniSections&, const zor::IniSections&) {}));
    });
#endif
}

TEST_F(StoreTest, SaveCreatesPrivateFoldersAndKeepsOneBackup) {
    folder = zor::join_path(zor::join_path(zor::join_path(root, "a"), "b"), "cfg");
    const std::string first = save_old_version();
    {
        SettingsStore s = store();
        s.put("ZOR", "1", "opti0", "new");
        ASSERT_TRUE(s.flush());
    }
#ifndef _WIN32
    // Private by their modes; Windows has none, and the user's profile is private there.
    for (const char* sub : {"/a", "/a/b", "/a/b/cfg"}) EXPECT_EQ(mode_of(root + sub), 0700u) << sub;
    EXPECT_EQ(mode_of(in_folder("ZOR.ini")), 0600u);
#endif
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"ZOR.ini", "ZOR.ini.bak"}));
    EXPECT_EQ(read_bytes(in_folder("ZOR.ini.bak")), first);
    EXPECT_EQ(SettingsStore(folder).get("ZOR", "1", "opti0", "?"), "new");
}

TEST_F(StoreTest, OnlyChangedApplicationsAreRewritten) {
    make_folder();
    const std::string hand_written = "; my notes\n[1]\nk = v\n";
    write_bytes(in_folder("Read.ini"), hand_written);
    SettingsStore s = store();
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(s.get("Read", "1", "k", "?"), "v");
    s.put("Changed", "1", "k", "v");
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(read_bytes(in_folder("Read.ini")), hand_written);
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"Changed.ini", "Read.ini"}));
    // Writing what is already there changes nothing, so the hand-written file stays as it is.
    s.put("Read", "1", "k", "v");
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(read_bytes(in_folder("Read.ini")), hand_written);
    // Unless the file has gone meanwhile: then the values are written out again.
    fs::remove(zor::utf8_path(in_folder("Read.ini")));
    s.put("Read", "1", "k", "v");
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(SettingsStore(folder).get("Read", "1", "k", "?"), "v");
}

TEST_F(StoreTest, StaleTemporaryFromACrashedRunIsReplaced) {
    make_folder();
    const std::string stale = in_folder("ZOR.ini.tmp-" + std::to_string(zor::current_process_id()));
    write_bytes(stale, "half written");
    SettingsStore s = store();
    s.put("ZOR", "1", "k", "v");
    ASSERT_TRUE(s.flush());
    EXPECT_FALSE(exists(stale));
    EXPECT_EQ(SettingsStore(folder).get("ZOR", "1", "k", "?"), "v");
}

TEST_F(StoreTest, TemporariesOfDeadRunsAreRemovedOnTheNextSave) {
    make_folder();
    const std::string dead = std::to_string(zor::testing::dead_process_id());
    const std::string other_dead = std::to_string(zor::testing::dead_process_id());
    const auto alive_child = zor::testing::live_child();
    ASSERT_TRUE(alive_child->started());
    const std::string alive = std::to_string(alive_child->id());
    for (const std::string& name :
         {"ZOR.ini.tmp-" + dead, "ZOR.ini.tmp-" + alive, "Other.ini.tmp-" + dead,
          "ZOR.ini.tmp-" + dead + "x", std::string("ZOR.ini.tmp-")})
        write_bytes(in_folder(name), "left behind");
    make_folder_at(in_folder("ZOR.ini.tmp-" + other_dead));
    SettingsStore s = store();
    s.put("ZOR", "1", "k", "v");
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(names_in(folder),
              (std::set<std::string>{"ZOR.ini", "ZOR.ini.tmp-" + alive, "Other.ini.tmp-" + dead,
                                     "ZOR.ini.tmp-" + dead + "x", "ZOR.ini.tmp-",
                                     "ZOR.ini.tmp-" + other_dead}));
    EXPECT_TRUE(messages.empty());
}

std::size_t g_write_budget = 0;

std::ptrdiff_t write_until_full(int fd, const char* data, std::size_t size) {
    if (g_write_budget == 0) {
        errno = ENOSPC;
        return -1;
    }
    const std::size_t n = size < g_write_budget ? size : g_write_budget;
    g_write_budget -= n;
    return zor::write_some(fd, data, n);
}

// Gives up after a while, so a store that keeps retrying fails here instead of hanging.
int g_idle_writes = 0;
std::ptrdiff_t write_nothing(int, const char*, std::size_t) {
    if (++g_idle_writes < 1000) return 0;
    errno = EIO;
    return -1;
}

std::ptrdiff_t write_three_bytes(int fd, const char* data, std::size_t size) {
    return zor::write_some(fd, data, size < 3 ? size : 3);
}

int fsync_fails(int) {
    errno = EIO;
    return -1;
}

int rename_fails_for_temporary(const char* from, const char* to) {
    if (std::strstr(from, ".tmp-")) {
        errno = EIO;
        return -1;
    }
    return zor::replace_file(from, to);
}

TEST_F(StoreTest, ShortWritesStillProduceTheWholeFile) {
    SettingsStore s = store();
    SettingsStoreTestAccess::calls(s).write = write_three_bytes;
    s.put("ZOR", "1", "opti0", "ゾルバトン, a value longer than one write");
    s.put("ZOR", "2", "HI3", "99");
    ASSERT_TRUE(s.flush());
    SettingsStore again = store();
    EXPECT_EQ(again.get("ZOR", "1", "opti0", "?"), "ゾルバトン, a value longer than one write");
    EXPECT_EQ(again.get("ZOR", "2", "HI3", "?"), "99");
}

// Every failure keeps the old file byte for byte, leaves no temporary behind, reports once
// however often it is retried, and keeps the data so a later flush succeeds.
TEST_F(StoreTest, FailedSaveKeepsThePreviousFile) {
    const std::string temporary_name = "ZOR.ini.tmp-" + std::to_string(zor::current_process_id());
    using Step = std::function<void(const std::string& folder, SettingsStore&)>;
    const struct {
        const char* name;
        bool needs_permissions;  // chmod does not stop root
        std::string planted;     // what arming put into the folder itself
        std::string reason;      // part of the message
        Step arm, disarm;
    } cases[] = {
        {"read-only folder", true, "", "Permission denied",
#ifndef _WIN32
         [](const std::string& f, SettingsStore&) { chmod(f.c_str(), 0500); },
         [](const std::string& f, SettingsStore&) { chmod(f.c_str(), 0700); }},
#else
         [](const std::string&, SettingsStore&) {}, [](const std::string&, SettingsStore&) {}},
#endif
        {"temporary name taken by a folder", false, temporary_name, "File exists",
         [&](const std::string& f, SettingsStore&) {
             make_folder_at(zor::join_path(f, temporary_name));
         },
         [&](const std::string& f, SettingsStore&) {
             fs::remove(zor::utf8_path(zor::join_path(f, temporary_name)));
         }},
        {"disk full midway", false, "", "No space left",
         [](const std::string&, SettingsStore& s) {
             g_write_budget = 5;
             SettingsStoreTestAccess::calls(s).write = write_until_full;
         },
         [](const std::string&, SettingsStore& s) {
             SettingsStoreTestAccess::calls(s).write = nullptr;
         }},
        {"write makes no progress", false, "", "No space left",
         [](const std::string&, SettingsStore& s) {
             SettingsStoreTestAccess::calls(s).write = write_nothing;
         },
         [](const std::string&, SettingsStore& s) {
             SettingsStoreTestAccess::calls(s).write = nullptr;
         }},
        {"fsync fails", false, "", "syncing",
         [](const std::string&, SettingsStore& s) {
             SettingsStoreTestAccess::calls(s).fsync = fsync_fails;
         },
         [](const std::string&, SettingsStore& s) {
             SettingsStoreTestAccess::calls(s).fsync = nullptr;
         }},
        {"rename over the file fails after the backup", false, "", "renaming",
         [](const std::string&, SettingsStore& s) {
             SettingsStoreTestAccess::calls(s).rename = rename_fails_for_temporary;
         },
         [](const std::string&, SettingsStore& s) {
             SettingsStoreTestAccess::calls(s).rename = nullptr;
         }},
        {"settings too large to read back", false, "", "1 MiB",
         [](const std::string&, SettingsStore& s) {
             s.put("ZOR", "1", "huge", std::string((1u << 20) + 1, 'x'));
         },
         [](const std::string&, SettingsStore& s) { s.put("ZOR", "1", "huge", "small again"); }},
    };
    const auto run_case = [&](const auto& c) {
        fs::remove_all(zor::utf8_path(folder));
        messages.clear();
        const std::string old_bytes = save_old_version();
        std::set<std::string> expected_names = names_in(folder);
        if (!c.planted.empty()) expected_names.insert(c.planted);

        SettingsStore s = store();
        s.put("ZOR", "1", "opti0", "new");
        c.arm(folder, s);
        EXPECT_FALSE(s.flush()) << c.name;
        EXPECT_FALSE(s.flush()) << c.name;
        EXPECT_EQ(s.get("ZOR", "1", "opti0", "?"), "new") << c.name;
        EXPECT_EQ(read_bytes(in_folder("ZOR.ini")), old_bytes) << c.name;
        EXPECT_EQ(names_in(folder), expected_names) << c.name << ": temporary or backup left";
        ASSERT_EQ(messages.size(), 1u) << c.name << ": reported on every retry";
        EXPECT_TRUE(contains(messages[0], in_folder("ZOR.ini"))) << messages[0];
        EXPECT_TRUE(contains(messages[0], c.reason)) << messages[0];

        c.disarm(folder, s);
        EXPECT_TRUE(s.flush()) << c.name;
        EXPECT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(SettingsStore(folder).get("ZOR", "1", "opti0", "?"), "new") << c.name;
        EXPECT_EQ(read_bytes(in_folder("ZOR.ini.bak")), old_bytes) << c.name;
    };
    for (const auto& c : cases) {
        // chmod does not stop root: such a case runs as an unprivileged user. Windows has no
        // modes but access lists, which a test cannot stage for its own user.
        if (!c.needs_permissions) run_case(c);
#ifndef _WIN32
        else
            as_unprivileged(root, [&] { run_case(c); });
#endif
    }
}

TEST_F(StoreTest, UnusableFolderPathFailsUntilFixed) {
    const struct {
        const char* name;
        std::string blocker;  // a regular file where a folder is needed
        std::string folder;
    } cases[] = {
        {"folder is a regular file", zor::join_path(root, "cfg"), zor::join_path(root, "cfg")},
        {"folder under a regular file", zor::join_path(root, "file"),
         zor::join_path(zor::join_path(zor::join_path(root, "file"), "sub"), "cfg")},
    };
    for (const auto& c : cases) {
        folder = c.folder;
        messages.clear();
        write_bytes(c.blocker, "in the way");
        SettingsStore s = store();
        EXPECT_TRUE(s.is_empty("ZOR")) << c.name;
        s.put("ZOR", "1", "k", "v");
        EXPECT_FALSE(s.flush()) << c.name;
        EXPECT_FALSE(s.flush()) << c.name;
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_TRUE(contains(messages[0], c.blocker + " exists and is not a folder"))
            << messages[0];
        EXPECT_EQ(read_bytes(c.blocker), "in the way") << c.name;

        ASSERT_TRUE(fs::remove(zor::utf8_path(c.blocker)));
        EXPECT_TRUE(s.flush()) << c.name;
        EXPECT_EQ(SettingsStore(folder).get("ZOR", "1", "k", "?"), "v") << c.name;
        fs::remove_all(zor::utf8_path(c.blocker));
    }
}

TEST_F(StoreTest, WriteFailureIsReportedAgainAfterASuccess) {
    SettingsStore s = store();
    s.put("ZOR", "1", "k", "1");
    SettingsStoreTestAccess::calls(s).fsync = fsync_fails;
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(messages.size(), 1u);
    SettingsStoreTestAccess::calls(s).fsync = nullptr;
    EXPECT_TRUE(s.flush());
    s.put("ZOR", "1", "k", "2");
    SettingsStoreTestAccess::calls(s).fsync = fsync_fails;
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(messages.size(), 2u);
}

// The browser copies the settings folder out after each save: the hook runs once per file
// written, after the file is in place, and never for a flush that wrote nothing or failed.
TEST_F(StoreTest, AfterEachSaveHookSeesEveryWrittenFileInPlace) {
    std::vector<std::string> seen;
    SettingsStore::after_each_save([&] { seen.push_back(read_bytes(in_folder("ZOR.ini"))); });
    // The hook is process-wide: gone again however the test ends.
    struct Unhook {
        ~Unhook() { SettingsStore::after_each_save({}); }
    } unhook;
    SettingsStore s = store();
    s.put("ZOR", "1", "opti0", "1");
    EXPECT_TRUE(s.flush());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("opti0=1"), std::string::npos) << seen[0];
    EXPECT_TRUE(s.flush());  // nothing changed: nothing written, nothing to copy
    EXPECT_EQ(seen.size(), 1u);

    s.put("ZOR", "1", "opti0", "0");
    SettingsStoreTestAccess::calls(s).rename = rename_fails_for_temporary;
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(seen.size(), 1u);
    SettingsStoreTestAccess::calls(s).rename = nullptr;
    EXPECT_TRUE(s.flush());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[1].find("opti0=0"), std::string::npos) << seen[1];
}

}  // namespace
