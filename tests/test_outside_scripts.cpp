// Scripts, output and folders from outside the headless driver: files from other editors,
// hostile lines, outputs that cannot be written, unusable temporary folders and what killed
// runs left behind. Each ends in a defined status with one readable line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_driver.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "tests/support/child_task.h"
#include "tests/support/drive.h"
#include "tests/support/file_text.h"
#include "tests/support/game_process.h"
#include "tests/support/one_system.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_folder.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

using testing::drive;
using testing::has;
using testing::Outcome;

bool one_clean_line(const std::string& s) {
    // find gives the first line break, so this fails on text without one as well as on text with a
    // second one before the end.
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
        // Stands in for the renderer: it notes the path asked for, writes nothing and reports
        // success.
        options.screenshot = [&](const Form&, const std::string& path, std::string&) {
            shots.push_back(path);
            return true;
        };
        const Outcome o = drive(c.script, options);
        EXPECT_EQ(o.status, 0) << c.name << ": " << o.err;
        // Each script holds the same three commands, so each must give one dump, at 20 ms, and one
        // picture.
        ASSERT_EQ(o.lines.size(), 1u) << c.name;
        EXPECT_TRUE(has(o.lines[0], R"j({"t":20,)j")) << c.name;
        EXPECT_EQ(shots, std::vector<std::string>{join_path("pictures", "a.png")}) << c.name;
    }
    // Line numbers count every kind of line end alike.
    const Outcome o = drive("dump\r\rdump\r\nfly\n");
    EXPECT_TRUE(has(o.err, "script line 4: unknown command: fly")) << o.err;
}

// Bytes without end and no line break: reading must stop at the bound, not hold them all.
class EndlessLine : public std::streambuf {
public:
    explicit EndlessLine(std::size_t bytes) : left_(bytes) {}
    // Counts whole blocks as they are handed over, so it can run ahead of what the reader has used
    // by up to one block.
    std::size_t taken() const { return taken_; }

protected:
    // Called when the reader has used up the block. It refills the same 4096 bytes, so the memory
    // held stays the same however long the line is.
    int_type underflow() override {
        if (left_ == 0) return traits_type::eof();
        const std::size_t n = std::min(left_, sizeof chunk_);
        std::fill(chunk_, chunk_ + n, 'x');
        setg(chunk_, chunk_, chunk_ + n);
        left_ -= n;
        taken_ += n;
        // Returns the first byte without stepping past it, as underflow must; the reader takes it
        // from the block afterwards.
        return traits_type::to_int_type(chunk_[0]);
    }

private:
    char chunk_[4096];
    std::size_t left_;
    std::size_t taken_ = 0;
};

TEST(OutsideScripts, HostileLinesAreRefusedAndNeverEchoedRaw) {
    // Below the bound of 8192 bytes, so the line is read whole and refused as a command, unlike
    // the 9000 bytes in the last case.
    const std::string long_word(8000, 'w');
    const struct {
        const char* name;
        // A std::string with its length given, because the first script holds a NUL: 13 bytes with
        // both line breaks, where a C string would end after "wait 1".
        std::string script;
        // Long text keeps its first 160 and last 80 characters around "…". "unknown command: "
        // takes 17 of the 160, leaving 143 w. In the path case "shot pictures/" takes 14, leaving
        // 146 p, and the last 80 are 49 p and the 31 characters from ".png" on.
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
         "script line 1: shot " + join_path("pictures", std::string(146, 'p')) + "…" +
             std::string(49, 'p') + ".png: no renderer in this build"},
        {"over the bound", "dump\n" + std::string(9000, 'k') + "\n",
         "script line 2 longer than 8192 bytes"},
    };
    // No screenshot function is set, which is where "no renderer in this build" comes from.
    HeadlessOptions options;
    options.shot_folder = "pictures";
    for (const auto& c : cases) {
        const Outcome o = drive(c.script, options);
        EXPECT_EQ(o.status, 2) << c.name;
        EXPECT_TRUE(one_clean_line(o.err)) << c.name << ": " << o.err;
        EXPECT_EQ(o.err, "zorubaton: " + c.message + "\n") << c.name;
    }

    // 300 MiB of x. The bound of 8192 bytes is two blocks, so the 64 KiB allowed below leaves room
    // for read-ahead but not for holding the line.
    EndlessLine endless(std::size_t{300} << 20);
    std::istream in(&endless);
    const Outcome o = drive(in);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "zorubaton: script line 1 longer than 8192 bytes\n");
    EXPECT_LT(endless.taken(), std::size_t{64} << 10) << "read far past the bound";
}

// The game binary with its standard streams, working folder and environment set up as a
// shell would.
struct Finished {
    int status;
    // For a run through sh, `out` stays empty: the output goes where the redirect sends it.
    std::string out, err;
};

using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The variables that name the temporary folder, and the one the program's messages name.
#ifdef _WIN32
constexpr const char* kTemporaryVariable = "TEMP";
Environment temporary_folder_is(const std::string& path) {
    // Both are set so that neither keeps a value inherited from the test's own environment.
    return {{"TMP", path}, {"TEMP", path}};
}
#else
constexpr const char* kTemporaryVariable = "TMPDIR";
Environment temporary_folder_is(const std::string& path) {
    return {{"TMPDIR", path}};
}
#endif

class OutsideRuns : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return join_path(scratch.path(), name); }
    static std::string read(const std::string& p) { return testing::file_text(p); }
    Finished run(const std::string& script, const Environment& environment,
                 std::vector<std::string> arguments, const std::string& working_folder = "") {
        // The stream is a temporary that closes at the end of the statement, so the script is
        // fully on disk before the game opens it.
        std::ofstream(utf8_path(path("script.txt")), std::ios::binary) << script;
        // The caller's arguments end up between --headless, which goes first, and the script's
        // path, which goes last.
        arguments.insert(arguments.begin(), "--headless");
        arguments.push_back(path("script.txt"));
        testing::ChildOptions options;
        options.output_file = path("out.txt");
        options.error_file = path("err.txt");
        options.working_folder = working_folder;
        options.environment = environment;
        // Stays 127 if the game does not start, which matches none of the statuses the tests
        // expect.
        int status = 127;
        {
            // The block ends the process object's life before its output files are read.
            testing::GameProcess game(arguments, options);
            if (game.started()) status = game.finish();
        }
        Finished r{status, read(path("out.txt")), read(path("err.txt"))};
        // Otherwise a later run that failed to start would be given this run's output.
        fs::remove(utf8_path(path("out.txt")));
        return r;
    }
    // Through sh, for what only a POSIX shell sets up: `environment` goes before the program,
    // `redirect` after its arguments.
    Finished run_in_shell(const std::string& script, const std::string& environment,
                          const std::string& arguments, const std::string& redirect) {
        std::ofstream(path("script.txt"), std::ios::binary) << script;
        // sh splits this text itself, so each part can hold several words, and `environment` can
        // even hold whole commands ended by a semicolon.
        const std::string command = environment + " " + ZOR_GAME_EXE + " --headless " + arguments +
                                    " " + path("script.txt") + " " + redirect + " 2> " +
                                    path("err.txt");
        // Values in braces are evaluated from left to right, so the command has finished before
        // err.txt is read.
        return {testing::run_command(command), "", read(path("err.txt"))};
    }

    testing::ScratchFolder scratch;
};

TEST_F(OutsideRuns, AShotWritesOnlyNewFilesInTheFolderTheCommandLineNames) {
    const std::string pictures = path("pictures");
    fs::create_directories(utf8_path(pictures));
    std::ofstream(utf8_path(path("pictures/notes.txt"))) << "mine";
    std::ofstream(utf8_path(path("target.txt"))) << "kept";
    const std::vector<std::string> shots = {"--shots", pictures};
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> arguments;
        std::string message;  // a part of the one line on stderr
    };
    std::vector<Case> cases = {
        {"no --shots",
         "shot x.png\n",
         {},
         "script line 1: shot x.png: pictures are written only into the folder --shots names"},
        {"a path", "shot " + path("x.png") + "\n", shots,
         "shot " + path("x.png") + ": a file name within the --shots folder"},
        {"up and out", "shot ../x.png\n", shots,
         "shot ../x.png: a file name within the --shots folder"},
        {"an existing file", "shot notes.txt\n", shots,
         "something is there already, and it is never replaced"},
        {"named by the script itself",
         "# args: --shots " + scratch.path() + "\nshot x.png\n",
         {},
         "may hold only --seed N and --now"},
    };
#ifdef _WIN32
    // A backslash separates there too, and a colon names a drive.
    for (const std::string name : {"..\\x.png", "C:x.png", "sub\\x.png"})
        cases.push_back({"a Windows path", "shot " + name + "\n", shots,
                         "shot " + name + ": a file name within the --shots folder"});
#else
    // Making a link needs an administrator's right on Windows.
    fs::create_symlink(path("target.txt"), path("pictures/link.png"));
    // The link's target does not exist. A check that follows links would find nothing there, and
    // writing through the link would create nowhere.png, which is looked for at the end.
    fs::create_symlink(path("nowhere.png"), path("pictures/dangling.png"));
    cases.push_back({"a link", "shot link.png\n", shots,
                     "something is there already, and it is never replaced"});
    cases.push_back({"a dangling link", "shot dangling.png\n", shots,
                     "something is there already, and it is never replaced"});
#endif
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"--store", path("store")};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // With the scratch folder as working folder, the refused x.png names would all land on the
        // same path if they were written: beside the program, by full path, or one level up from
        // pictures. One check below covers them.
        const Finished r = run(c.script, {}, arguments, scratch.path());
        EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
        EXPECT_TRUE(has(r.err, c.message)) << c.name << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << ": " << r.err;
    }
    EXPECT_EQ(read(path("pictures/notes.txt")), "mine");
    EXPECT_EQ(read(path("target.txt")), "kept");
    EXPECT_FALSE(fs::exists(utf8_path(path("nowhere.png"))));
    EXPECT_FALSE(fs::exists(utf8_path(path("x.png"))));

    // The same folder and option with a new, plain name succeeds, so the refusals above come from
    // the names and arguments and not from the folder.
    const Finished made =
        run("shot new.png\n", {}, {"--store", path("store"), "--shots", pictures});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_GT(fs::file_size(utf8_path(path("pictures/new.png"))), 0u);
}

TEST_F(OutsideRuns, AShotIntoAMissingFolderFailsTheRun) {
    // The folder is not made beforehand, and the run must not make it either. The message holds
    // the path twice: as the shot asked for and as the file that could not be written.
    const std::string picture = join_path(path("none"), "x.png");
    const Finished r = run("shot x.png\n", {}, {"--store", path("store"), "--shots", path("none")});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err, "zorubaton: script line 1: shot " + picture + ": cannot write " + picture +
                         ": No such file or directory\n");
}

TEST_F(OutsideRuns, LinuxOutputThatCannotBeWrittenFailsTheRun) {
    ZOR_LINUX_ONLY("a full device, a closed stream and a file size limit are set up by sh there");
    const struct {
        const char* name;
        std::string script;
        // /dev/full can be opened but refuses each write for lack of space, while >&- starts the
        // program with no standard output at all.
        std::string redirect;
        std::string message;
    } cases[] = {
        {"dump to a full device", "dump\n", "> /dev/full",
         "cannot write the output of script line 1: No space left on device"},
        {"dump to a closed output", "wait 5\ndump\n", ">&-",
         "cannot write the output of script line 2"},
        {"end to a full device", "close\n", "> /dev/full",
         "cannot write the output of script line 1: No space left on device"},
    };
    for (const auto& c : cases) {
        const Finished r = run_in_shell(c.script, "", "--store " + path("store"), c.redirect);
        // Status 4 marks output that could not be written, apart from the 2 of a refused script
        // line.
        EXPECT_EQ(r.status, 4) << c.name << ": " << r.err;
        EXPECT_EQ(r.err, "zorubaton: " + c.message + "\n") << c.name;
    }
    // A disk that fills midway: the error, and no truncated picture left to pass for one.
    const std::string png = path("cut.png");
    // ulimit limits the size of a file to one block. Going past it would normally kill the process
    // with SIGXFSZ; with that signal ignored, which the game inherits from sh, the write fails
    // instead and can be reported.
    const Finished full =
        run_in_shell("shot cut.png\n", "trap '' XFSZ; ulimit -f 1;",
                     "--store " + path("store") + " --shots " + scratch.path(), "> /dev/null");
    EXPECT_EQ(full.status, 2) << full.err;
    EXPECT_EQ(full.err, "zorubaton: script line 1: shot " + png + ": cannot write " + png +
                            ": File too large\n");
    // The part already written must have been removed.
    EXPECT_FALSE(fs::exists(png));
    // A closed output never lands in a file the program opens meanwhile.
    run_in_shell("dump\n", "", "--store " + path("store"), ">&-");
    // POSIX gives a newly opened file the lowest free number. With standard output closed that
    // could be 1, and the dump would then go into a store file, so none may hold the dump's
    // "screen" field.
    for (const auto& entry : fs::recursive_directory_iterator(path("store")))
        if (entry.is_regular_file()) {
            EXPECT_FALSE(has(read(entry.path().string()), "\"screen\"")) << entry;
        }
}

TEST_F(OutsideRuns, AnUnusableStoreFolderIsNamedAndNothingRuns) {
    std::ofstream(utf8_path(path("file"))) << "in the way";
    const std::string under_file = join_path(path("file"), "cfg");
    const std::string variable = kTemporaryVariable;
    struct Case {
        const char* name;
        Environment environment;
        std::vector<std::string> arguments;
        // Only the start of the line is compared, since some cases end in the system's own reason.
        std::string message;
    };
    std::vector<Case> cases = {
        {"temporary folder missing",
         temporary_folder_is(path("gone")),
         {},
         variable + " " + path("gone") + " does not exist; give a store folder with --store DIR"},
        {"temporary folder a file",
         temporary_folder_is(path("file")),
         {},
         variable + " " + path("file") + " is not a folder; give a store folder with --store DIR"},
        {"store under a file",
         {},
         {"--store", under_file},
         "cannot use " + under_file + " as the store folder: "},
    };
#ifndef _WIN32
    // /proc exists and is a folder, so it passes the two checks above and fails only when a folder
    // is to be made in it.
    cases.push_back({"no folder can be made there",
                     temporary_folder_is("/proc"),
                     {},
                     "cannot make a store folder in /proc: "});
    // Index 2 is still "store under a file", because the new case was added at the end. The
    // system's reason is spelled out only where its wording is known.
    cases[2].message += "Not a directory";
#endif
    for (const auto& c : cases) {
        const Finished r = run("dump\n", c.environment, c.arguments);
        EXPECT_EQ(r.status, 2) << c.name;
        // The dump must not have run: an unusable store stops the program before the first script
        // line.
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err.rfind("zorubaton: " + c.message, 0), 0u) << c.name << ": " << r.err;
        EXPECT_TRUE(one_clean_line(r.err)) << r.err;
    }
#ifndef _WIN32
    // An unset or empty TMPDIR means /tmp, as everywhere else.
    EXPECT_EQ(run("dump\n", {{"TMPDIR", ""}}, {}).status, 0);
    // An optional without a value takes the variable out of the child's environment, whereas the
    // empty string above leaves it set.
    EXPECT_EQ(run("dump\n", {{"TMPDIR", std::nullopt}}, {}).status, 0);
#endif
}

TEST_F(OutsideRuns, StoresLeftByKilledRunsAreRemovedOthersKept) {
    const std::string dead = std::to_string(testing::dead_process_id());
    // The test's own process, which is sure to be running throughout.
    const std::string alive = std::to_string(current_process_id());
    const fs::path tmp = utf8_path(path("tmp"));
    const fs::path elsewhere = utf8_path(path("elsewhere"));
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "precious") << "kept";
    // Only the first name has both the right form and the number of an ended process. The others
    // each miss one condition: a process still running, an x before the number, another prefix.
    for (const std::string& name :
         {"zorubaton-store-" + dead + "-aaaaaa", "zorubaton-store-" + alive + "-bbbbbb",
          "zorubaton-store-x" + dead + "-cccccc", "other-" + dead}) {
        fs::create_directories(tmp / name);
        std::ofstream(tmp / name / "ZOR.ini") << "[1]\nk=v\n";
    }
    // The first folder made above is absent here: it is the one leftover that must go.
    std::vector<std::string> expected = {
        "other-" + dead,
        "zorubaton-store-" + alive + "-bbbbbb",
        "zorubaton-store-" + dead + "-file00",
        "zorubaton-store-x" + dead + "-cccccc",
    };
#ifndef _WIN32
    // Making a link needs an administrator's right on Windows.
    fs::create_directory_symlink(elsewhere, tmp / ("zorubaton-store-" + dead + "-link00"));
    // The name fits and the process is dead, but it is a link and not a folder, so it stays.
    // Clearing through it would delete the precious file elsewhere.
    expected.push_back("zorubaton-store-" + dead + "-link00");
#endif
    // Likewise a fitting name on a plain file, which must be left alone.
    std::ofstream(tmp / ("zorubaton-store-" + dead + "-file00")) << "a file, not a store";

    // No --store is given, so the run makes its own store in tmp, where the leftovers lie.
    const Finished r = run("dump\n", temporary_folder_is(path("tmp")), {});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(tmp))
        left.push_back(path_text(entry.path().filename()));
    // A directory is listed in no set order, and the link's name was added last, so both lists are
    // sorted before comparing.
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected) << "the run's own store must go too";
    EXPECT_EQ(read(path("elsewhere/precious")), "kept");
}

}  // namespace
}  // namespace zor
