// Scripts, output and folders from outside the headless driver: files from other editors,
// hostile lines, outputs that cannot be written, unusable temporary folders and what killed
// runs left behind. Each ends in a defined status with one readable line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/headless/headless_driver.h"
#include "tests/support/drive.h"
#include "tests/support/scratch_folder.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

using testing::drive;
using testing::has;
using testing::Outcome;

bool one_clean_line(const std::string& s) {
    if (s.empty() || s.find('\n') != s.size() - 1) return false;
    for (char c : s.substr(0, s.size() - 1))
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

TEST(OutsideScripts, LinesFromOtherEditorsReadAsWritten) {
    const struct {
        const char* name;
        std::string script;
    } cases[] = {
        {"byte order mark", "\xEF\xBB\xBFwait 20\ndump\nshot a.png\n"},
        {"CR line ends", "wait 20\rdump\rshot a.png\r"},
        {"CRLF line ends", "wait 20\r\ndump\r\nshot a.png\r\n"},
        {"mark, CR and blanks", "\xEF\xBB\xBF  wait 20 \t\r\tdump  \rshot a.png   "},
        {"trailing blanks", "wait 20  \ndump\t\nshot a.png \t \n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> shots;
        HeadlessOptions options;
        options.shot_folder = "pictures";
        options.screenshot = [&](const Form&, const std::string& path, std::string&) {
            shots.push_back(path);
            return true;
        };
        const Outcome o = drive(c.script, options);
        EXPECT_EQ(o.status, 0) << c.name << ": " << o.err;
        ASSERT_EQ(o.lines.size(), 1u) << c.name;
        EXPECT_TRUE(has(o.lines[0], R"j({"t":20,)j")) << c.name;
        EXPECT_EQ(shots, std::vector<std::string>{"pictures/a.png"}) << c.name;
    }
    // Line numbers count every kind of line end alike.
    const Outcome o = drive("dump\r\rdump\r\nfly\n");
    EXPECT_TRUE(has(o.err, "script line 4: unknown command: fly")) << o.err;
}

// Bytes without end and no line break: reading must stop at the bound, not hold them all.
class EndlessLine : public std::streambuf {
public:
    explicit EndlessLine(std::size_t bytes) : left_(bytes) {}
    std::size_t taken() const { return taken_; }

protected:
    int_type underflow() override {
        if (left_ == 0) return traits_type::eof();
        const std::size_t n = std::min(left_, sizeof chunk_);
        std::fill(chunk_, chunk_ + n, 'x');
        setg(chunk_, chunk_, chunk_ + n);
        left_ -= n;
        taken_ += n;
        return traits_type::to_int_type(chunk_[0]);
    }

private:
    char chunk_[4096];
    std::size_t left_;
    std::size_t taken_ = 0;
};

TEST(OutsideScripts, HostileLinesAreRefusedAndNeverEchoedRaw) {
    const std::string long_word(8000, 'w');
    const struct {
        const char* name;
        std::string script;
        std::string message;  // the whole line on stderr, less "zorubaton: " and the line end
    } cases[] = {
        {"NUL byte", std::string("dump\nwait 1\0\n", 13),
         "script line 2 holds a control byte (\\x00)"},
        {"escape sequence", "shot \x1b[2J\x1b]0;owned\x07.png\n",
         "script line 1 holds a control byte (\\x1B)"},
        {"delete byte", "key \x7f\n", "script line 1 holds a control byte (\\x7F)"},
        {"invalid UTF-8 in a command", "\xff\xfe\n", "script line 1: unknown command: \\xFF\\xFE"},
        {"longest line, unknown", long_word + "\n",
         "script line 1: unknown command: " + std::string(160 - 17, 'w') + "…" +
             std::string(80, 'w')},
        {"long path, reason kept", "shot " + std::string(3000, 'p') + ".png\n",
         "script line 1: shot pictures/" + std::string(146, 'p') + "…" + std::string(49, 'p') +
             ".png: no renderer in this build"},
        {"over the bound", "dump\n" + std::string(9000, 'k') + "\n",
         "script line 2 longer than 8192 bytes"},
    };
    HeadlessOptions options;
    options.shot_folder = "pictures";
    for (const auto& c : cases) {
        const Outcome o = drive(c.script, options);
        EXPECT_EQ(o.status, 2) << c.name;
        EXPECT_TRUE(one_clean_line(o.err)) << c.name << ": " << o.err;
        EXPECT_EQ(o.err, "zorubaton: " + c.message + "\n") << c.name;
    }

    EndlessLine endless(std::size_t{300} << 20);
    std::istream in(&endless);
    const Outcome o = drive(in);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "zorubaton: script line 1 longer than 8192 bytes\n");
    EXPECT_LT(endless.taken(), std::size_t{64} << 10) << "read far past the bound";
}

// The game binary with its standard streams and environment as a shell sets them up.
struct Finished {
    int status;
    std::string out, err;
};

class OutsideRuns : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (dir / name).string(); }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // `environment` goes before the program, `redirect` after its arguments.
    Finished run(const std::string& script, const std::string& environment,
                 const std::string& arguments, const std::string& redirect = "") {
        std::ofstream(path("script.txt"), std::ios::binary) << script;
        const std::string out = redirect.empty() ? " > " + path("out.txt") : " " + redirect;
        const std::string command = environment + " " + ZOR_GAME_EXE + " --headless " + arguments +
                                    " " + path("script.txt") + out + " 2> " + path("err.txt");
        const int raw = std::system(command.c_str());
        Finished r{WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), read(path("out.txt")),
                   read(path("err.txt"))};
        std::remove(path("out.txt").c_str());
        return r;
    }

    testing::ScratchFolder scratch;
    fs::path dir{scratch.path()};
};

TEST_F(OutsideRuns, AShotWritesOnlyNewFilesInTheFolderTheCommandLineNames) {
    const std::string pictures = path("pictures");
    fs::create_directories(pictures);
    std::ofstream(path("pictures/notes.txt")) << "mine";
    std::ofstream(path("target.txt")) << "kept";
    fs::create_symlink(path("target.txt"), path("pictures/link.png"));
    fs::create_symlink(path("nowhere.png"), path("pictures/dangling.png"));
    const std::string shots = " --shots " + pictures;
    const struct {
        const char* name;
        std::string script, arguments, message;  // a part of the one line on stderr
    } cases[] = {
        {"no --shots", "shot x.png\n", "",
         "script line 1: shot x.png: pictures are written only into the folder --shots names"},
        {"a path", "shot " + path("x.png") + "\n", shots,
         "shot " + path("x.png") + ": a file name within the --shots folder"},
        {"up and out", "shot ../x.png\n", shots,
         "shot ../x.png: a file name within the --shots folder"},
        {"an existing file", "shot notes.txt\n", shots,
         "something is there already, and it is never replaced"},
        {"a link", "shot link.png\n", shots,
         "something is there already, and it is never replaced"},
        {"a dangling link", "shot dangling.png\n", shots,
         "something is there already, and it is never replaced"},
        {"named by the script itself", "# args: --shots " + dir.string() + "\nshot x.png\n", "",
         "may hold only --seed N and --now"},
    };
    for (const auto& c : cases) {
        const Finished r =
            run(c.script, "cd " + dir.string() + " &&", "--store " + path("store") + c.arguments);
        EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
        EXPECT_TRUE(has(r.err, c.message)) << c.name << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << ": " << r.err;
    }
    EXPECT_EQ(read(path("pictures/notes.txt")), "mine");
    EXPECT_EQ(read(path("target.txt")), "kept");
    EXPECT_FALSE(fs::exists(path("nowhere.png")));
    EXPECT_FALSE(fs::exists(path("x.png")));

    const Finished made = run("shot new.png\n", "", "--store " + path("store") + shots);
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_GT(fs::file_size(path("pictures/new.png")), 0u);
}

TEST_F(OutsideRuns, OutputThatCannotBeWrittenFailsTheRun) {
    const struct {
        const char* name;
        std::string script;
        std::string arguments;
        std::string redirect;
        int status;
        std::string message;
    } cases[] = {
        {"dump to a full device", "dump\n", "", "> /dev/full", 4,
         "cannot write the output of script line 1: No space left on device"},
        {"dump to a closed output", "wait 5\ndump\n", "", ">&-", 4,
         "cannot write the output of script line 2"},
        {"end to a full device", "close\n", "", "> /dev/full", 4,
         "cannot write the output of script line 1: No space left on device"},
        {"shot into a missing folder", "shot x.png\n", "--shots " + path("none"), "", 2,
         "script line 1: shot " + path("none/x.png") + ": cannot write " + path("none/x.png") +
             ": No such file or directory"},
    };
    for (const auto& c : cases) {
        const Finished r =
            run(c.script, "", "--store " + path("store") + " " + c.arguments, c.redirect);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        EXPECT_EQ(r.err, "zorubaton: " + c.message + "\n") << c.name;
    }
    // A disk that fills midway: the error, and no truncated picture left to pass for one.
    const std::string png = path("cut.png");
    const Finished full = run("shot cut.png\n", "trap '' XFSZ; ulimit -f 1;",
                              "--store " + path("store") + " --shots " + dir.string());
    EXPECT_EQ(full.status, 2) << full.err;
    EXPECT_EQ(full.err, "zorubaton: script line 1: shot " + png + ": cannot write " + png +
                            ": File too large\n");
    EXPECT_FALSE(fs::exists(png));
    // A closed output never lands in a file the program opens meanwhile.
    const Finished r = run("dump\n", "", "--store " + path("store"), ">&-");
    for (const auto& entry : fs::recursive_directory_iterator(path("store")))
        if (entry.is_regular_file()) {
            EXPECT_FALSE(has(read(entry.path()), "\"screen\"")) << entry;
        }
    (void)r;
}

TEST_F(OutsideRuns, AnUnusableStoreFolderIsNamedAndNothingRuns) {
    std::ofstream(path("file")) << "in the way";
    const struct {
        const char* name;
        std::string environment, arguments, message;
    } cases[] = {
        {"TMPDIR missing", "TMPDIR=" + path("gone"), "",
         "TMPDIR " + path("gone") + " does not exist; give a store folder with --store DIR"},
        {"TMPDIR a file", "TMPDIR=" + path("file"), "",
         "TMPDIR " + path("file") + " is not a folder; give a store folder with --store DIR"},
        {"no folder can be made there", "TMPDIR=/proc", "",
         "cannot make a store folder in /proc: "},
        {"store under a file", "", "--store " + path("file") + "/cfg",
         "cannot use " + path("file") + "/cfg as the store folder: Not a directory"},
    };
    for (const auto& c : cases) {
        const Finished r = run("dump\n", c.environment, c.arguments);
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err.rfind("zorubaton: " + c.message, 0), 0u) << c.name << ": " << r.err;
        EXPECT_TRUE(one_clean_line(r.err)) << r.err;
    }
    // An unset or empty TMPDIR means /tmp, as everywhere else.
    EXPECT_EQ(run("dump\n", "TMPDIR=", "").status, 0);
}

long dead_process_id() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

TEST_F(OutsideRuns, StoresLeftByKilledRunsAreRemovedOthersKept) {
    const std::string dead = std::to_string(dead_process_id());
    const std::string alive = std::to_string(getpid());
    const fs::path tmp = dir / "tmp";
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "precious") << "kept";
    for (const std::string& name :
         {"zorubaton-store-" + dead + "-aaaaaa", "zorubaton-store-" + alive + "-bbbbbb",
          "zorubaton-store-x" + dead + "-cccccc", "other-" + dead}) {
        fs::create_directories(tmp / name);
        std::ofstream(tmp / name / "ZOR.ini") << "[1]\nk=v\n";
    }
    fs::create_directory_symlink(elsewhere, tmp / ("zorubaton-store-" + dead + "-link00"));
    std::ofstream(tmp / ("zorubaton-store-" + dead + "-file00")) << "a file, not a store";

    const Finished r = run("dump\n", "TMPDIR=" + tmp.string(), "");
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(tmp))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    const std::vector<std::string> expected = {
        "other-" + dead,
        "zorubaton-store-" + alive + "-bbbbbb",
        "zorubaton-store-" + dead + "-file00",
        "zorubaton-store-" + dead + "-link00",
        "zorubaton-store-x" + dead + "-cccccc",
    };
    EXPECT_EQ(left, expected) << "the run's own store must go too";
    EXPECT_EQ(read((elsewhere / "precious").string()), "kept");
}

}  // namespace
}  // namespace zor
