// The game binary's command line as a user types it: help, version, and one line with status 2
// for anything it cannot take.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/paths.h"
#include "tests/support/environment.h"
#include "tests/support/game_process.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_folder.h"

namespace zor {
namespace {

// What one run of the game left behind: its exit status and the full text of both output streams.
// A process that did not start is reported as status 127 with a note in err, so a failing test
// shows the reason.
struct Finished {
    int status;
    std::string out, err;
};

// Runs the game binary as a child process and hands back what it wrote. gtest builds a new fixture
// for each test, so tests share no files, while the runs inside one test do: they use the same
// scratch folder, and err.txt and run.txt are reused from run to run.
class CommandLine : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return scratch.file(name); }
    // Binary mode keeps line endings as the program wrote them. A file that cannot be opened reads
    // as an empty string.
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The words of `arguments` as a shell splits them: at blanks, '...' and "..." taken as
    // they stand, so that an empty word can be given.
    static std::vector<std::string> words(const std::string& arguments) {
        std::vector<std::string> out;
        std::string word;
        bool in_word = false;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const char c = arguments[i];
            if (c == ' ') {
                // A word is pushed only once it has begun, so several blanks in a row make no
                // empty words. The flag is needed beside the text because '' begins a word that
                // has no characters: "--scale ''" gives two words, the second one empty.
                if (in_word) out.push_back(word);
                word.clear();
                in_word = false;
            } else if (c == '\'' || c == '"') {
                // Looks for the same kind of quote that opened, so the other kind can stand
                // inside. The text is added to the word so far, not pushed, so a quoted part joins
                // whatever touches it; i then moves to the closing quote and the loop steps past
                // it.
                const std::size_t end = arguments.find(c, i + 1);
                word += arguments.substr(i + 1, end - i - 1);
                i = end;
                in_word = true;
            } else {
                word += c;
                in_word = true;
            }
        }
        // The last word usually has no blank after it to push it.
        if (in_word) out.push_back(word);
        return out;
    }
    // `environment`: variables set for the run, as "LANG=C "; an empty value unsets one.
    Finished run(const std::string& arguments, const std::string& input = "",
                 const std::string& environment = "") {
        // Keeps the run's settings in the scratch folder, away from those of whoever runs the
        // tests.
        testing::set_env("XDG_CONFIG_HOME", path("config"));
        for (const std::string& setting : words(environment)) {
            // "LANG=" has its sign at 4 and a size of 5, so it unsets LANG; a bare name with no
            // sign does the same. Run puts nothing back afterwards, so a case that depends on the
            // locale has to name the variables that decide it.
            const std::size_t eq = setting.find('=');
            if (eq == std::string::npos || eq + 1 == setting.size())
                testing::unset_env(setting.substr(0, eq));
            else
                testing::set_env(setting.substr(0, eq), setting.substr(eq + 1));
        }
        // Comes after the variables are set, because a child process gets its environment when it
        // starts.
        testing::GameProcess game(words(arguments), path("err.txt"));
        // 127 is what a shell gives for a command it cannot find, and no test here expects it.
        if (!game.started()) return {127, "", "did not start"};
        std::fputs(input.c_str(), game.input());
        // A run that reads its script from standard input needs the end of that input to finish.
        game.close_input();
        std::string out;
        char buffer[4096];
        // The output is read to its end before the exit is waited for; a child with more to write
        // than a pipe holds would otherwise block while the test waits on it.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, game.output())) > 0;)
            out.append(buffer, n);
        const int status = game.finish();
        // Read only after the game has finished, when nothing more can be written to the file.
        return {status, out, read(path("err.txt"))};
    }

    testing::ScratchFolder scratch;
};

// Help is asked for alone, in its short form and after another valid option, and has to give the
// same answer each time.
TEST_F(CommandLine, HelpAndVersionGoToStandardOutput) {
    for (const char* arguments : {"--help", "-h", "--scale 2 --help"}) {
        const Finished r = run(arguments);
        EXPECT_EQ(r.status, 0) << arguments << ": " << r.err;
        EXPECT_EQ(r.err, "") << arguments;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the output begins with the usage line.
        EXPECT_EQ(
            r.out.rfind("usage: zorubaton [--scale N] [--fullscreen | --windowed] [--record FILE "
                        "[--replace-record]]\n",
                        0),
            0u)
            << r.out;
        // The line break and two blanks in front make sure that the option heads its own line in
        // the list; being named in the usage line is not enough.
        for (const char* option :
             {"--version", "--scale N", "--fullscreen", "--windowed", "--record FILE", "--headless",
              "--seed N", "--store DIR", "--now"})
            EXPECT_NE(r.out.find(std::string("\n  ") + option), std::string::npos)
                << arguments << " lists no " << option;
        // These two are accepted but left out of the list: GoodArgumentsRun below uses the first.
        EXPECT_EQ(r.out.find("--quit-after-frames"), std::string::npos) << "a benchmark aid";
        EXPECT_EQ(r.out.find("--dump-at-exit"), std::string::npos) << "a test's aid";
    }
    const Finished v = run("--version");
    EXPECT_EQ(v.status, 0) << v.err;
    EXPECT_EQ(v.out, std::string("zorubaton ") + ZOR_VERSION + "\n");
    EXPECT_EQ(v.err, "");
#ifndef _WIN32
    // No full device on Windows.
    const std::string full = std::string(ZOR_GAME_EXE) + " --version > /dev/full 2> /dev/null";
    // Each write to /dev/full fails for want of space, so the program has to notice that its
    // output was lost and exit with 1 instead of 0.
    EXPECT_EQ(testing::run_command(full), 1) << "a version nobody could read";
#endif
}

// The help is in the language the locale asks for, as POSIX ranks its variables; the options
// are the same in both.
TEST_F(CommandLine, HelpIsInTheLocalesLanguage) {
    // The same help entry in both languages, so finding one of them tells which language was
    // printed.
    const char* const japanese = "この説明を表示して終了";
    const char* const english = "show this help and exit";
    const struct {
        const char* locale;
        const char* expected;
    } cases[] = {
        {"LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8 ", japanese},
        {"LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8 ", english},
        {"LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8 ", english},
        {"LC_ALL=ja_JP.UTF-8 LC_MESSAGES=en_GB LANG=en_US ", japanese},
        {"LC_ALL= LC_MESSAGES=ja_JP.eucJP LANG=en_US ", japanese},
        {"LC_ALL=C LC_MESSAGES= LANG=ja_JP.UTF-8 ", english},
        {"LC_ALL= LC_MESSAGES= LANG= ", english},
    };
    // LC_ALL outranks LC_MESSAGES, which outranks LANG, and an unset one passes the choice on. So
    // LC_ALL=C gives English over a Japanese LANG. The eucJP row expects the same bytes as the
    // UTF-8 ones: the locale picks the language here, not the encoding.
    for (const auto& c : cases) {
        const Finished r = run("--help", "", c.locale);
        EXPECT_EQ(r.status, 0) << c.locale << r.err;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.locale << r.out;
        for (const char* option : {"--scale N", "--record FILE", "--headless", "--now"})
            EXPECT_NE(r.out.find(std::string("\n  ") + option), std::string::npos)
                << c.locale << " lists no " << option;
    }
}

// A missing value and a bad one have different messages, and the number has to fill the whole
// word, so 2x is refused. 0 and 9 lie just outside the range at each end, and a number too long
// for an integer type must be refused rather than wrap round into it. An escape character in an
// option comes back spelled out as \x1B, so the terminal does not act on it.
TEST_F(CommandLine, BadArgumentsGetOneLineAndStatusTwo) {
    const struct {
        const char* arguments;
        // Without the program's name in front and the line break after, which the check below
        // adds.
        const char* line;
    } cases[] = {
        {"--bogus", "unknown option --bogus (zorubaton --help lists the options)"},
        {"--headless --bogus", "unknown option --bogus (zorubaton --help lists the options)"},
        {"-", "unknown option - (zorubaton --help lists the options)"},
        {"'--\x1b[2J'", "unknown option --\\x1B[2J (zorubaton --help lists the options)"},
        {"--scale", "--scale wants a whole number from 1 to 8 after it"},
        {"--scale 0", "--scale 0: wants a whole number from 1 to 8"},
        {"--scale 9", "--scale 9: wants a whole number from 1 to 8"},
        {"--scale 99999999999999999999999",
         "--scale 99999999999999999999999: wants a whole "
         "number from 1 to 8"},
        {"--scale -2", "--scale -2: wants a whole number from 1 to 8"},
        {"--scale 2x", "--scale 2x: wants a whole number from 1 to 8"},
        {"--scale ''", "--scale : wants a whole number from 1 to 8"},
        {"--headless --seed", "--seed wants a whole number after it"},
        {"--headless --shot-scale 9", "--shot-scale 9: wants a whole number from 1 to 8"},
        {"--headless --shot-scale", "--shot-scale wants a whole number from 1 to 8 after it"},
        {"--headless --seed 1e3", "--seed 1e3: wants a whole number"},
        {"--headless --store ''", "--store : wants a folder"},
        {"--headless --now", "--now wants a date and time after it"},
        {"--seed 3", "--seed goes with --headless"},
        {"--store /tmp", "--store goes with --headless"},
        {"--headless --scale 2", "--scale is for the window, not --headless"},
        {"--fullscreen --headless", "--fullscreen is for the window, not --headless"},
        {"run.txt", "a script (run.txt) runs only with --headless"},
        {"--headless a.txt b.txt", "one script at most, not a.txt and b.txt"},
        {"--record", "--record wants a file name after it"},
        {"--headless --record run.txt", "--record is for the window, not --headless"},
        {"--headless --windowed", "--windowed is for the window, not --headless"},
    };
    for (const auto& c : cases) {
        // The input holds a dump command, so a run that took the arguments and went on would have
        // something to print.
        const Finished r = run(c.arguments, "dump\n");
        EXPECT_EQ(r.status, 2) << c.arguments;
        // The whole of stderr is compared, so a second line would fail too.
        EXPECT_EQ(r.err, std::string("zorubaton: ") + c.line + "\n") << c.arguments;
        EXPECT_EQ(r.out, "") << c.arguments << ": ran anyway";
    }
}

// Every option the help lists is taken where it belongs, the value right after it.
TEST_F(CommandLine, GoodArgumentsRun) {
    const struct {
        std::string arguments;
        // Only the beginnings are compared; what follows in the dump or in the first-frame line is
        // not pinned here.
        const char* out_starts;
        const char* err_starts;
    } cases[] = {
        {"--scale 1 --fullscreen --quit-after-frames 1", "", "zorubaton: first frame presented"},
        {"--fullscreen --scale 8 --quit-after-frames 1", "", "zorubaton: first frame presented"},
        {"--headless --seed 18446744073709551615 --now '2030/01/02 03:04:05'",
         R"j({"t":0,"screen":"Form1")j", ""},
        {"--store " + path("store") + " --headless", R"j({"t":0,"screen":"Form1")j", ""},
    };
    // The window rows end by themselves after one frame. The seed in the third row is 2^64 - 1,
    // the largest 64-bit value, so the full unsigned range has to be read.
    for (const auto& c : cases) {
        const Finished r = run(c.arguments, "dump\n");
        EXPECT_EQ(r.status, 0) << c.arguments << ": " << r.err;
        EXPECT_EQ(r.out.rfind(c.out_starts, 0), 0u) << c.arguments << ": " << r.out;
        EXPECT_EQ(r.err.rfind(c.err_starts, 0), 0u) << c.arguments << ": " << r.err;
    }
    // The script named on the line is read, not standard input.
    std::ofstream(path("run.txt")) << "wait 40\ndump\n";
    // The two scripts differ so that the output tells which one ran: the file waits 40 before its
    // dump and shows t 40, while the bare dump on standard input would show t 0.
    const Finished r = run("--headless " + path("run.txt"), "dump\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind(R"j({"t":40,)j", 0), 0u) << r.out;
}

// The port's own lines on stderr are in the locale's language, and in the one the player chose
// once the program has read port.ini; SDL's and the system's words after them stay as they are.
TEST_F(CommandLine, ItsMessagesAreInTheLocalesLanguageOrThePlayersChoice) {
    // The name has blanks in it, so the rows below quote it, and the message has to give it back
    // whole.
    const std::string missing = path("no such script.txt");
    // A script whose first command is unknown: its message comes after the game has started, so it
    // can follow the player's choice. The stream is a temporary, closed at the end of the
    // statement, so the file is complete before a run opens it.
    std::ofstream(path("fly.txt")) << "fly away\n";
    // The stores by their UTF-8 names, as the program names them (a Windows user 山田).
    std::filesystem::create_directories(utf8_path(path("english")));
    std::filesystem::create_directories(utf8_path(path("japanese")));
    // Each store is later run under a locale of the other language, so the message shows which of
    // the two decided.
    std::ofstream(utf8_path(path("english/port.ini"))) << "[port]\nlanguage=en\n";
    std::ofstream(utf8_path(path("japanese/port.ini"))) << "[port]\nlanguage=ja\n";
    // The second one can leave LC_MESSAGES alone because LC_ALL outranks it.
    const std::string ja = "LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8", c = "LC_ALL=C LANG=";
    const struct {
        std::string arguments, locale, line;
    } cases[] = {
        {"--bogus", ja,
         "--bogus というオプションはありません（zorubaton --help でオプションの一覧が出ます）"},
        {"--bogus", c, "unknown option --bogus (zorubaton --help lists the options)"},
        {"--scale 9", ja, "--scale 9: 1 から 8 の整数を指定してください"},
        {"--headless --seed", ja, "--seed のあとには整数が要ります"},
        {"--headless '" + missing + "'", ja, missing + " を読めません"},
        {"--headless '" + missing + "'", c, "cannot read " + missing},
        {"--headless --store " + path("fresh") + " " + path("fly.txt"), ja,
         "スクリプトの 1 行目: 知らないコマンドです: fly"},
        // The choice is read when the game starts: the lines after that follow it.
        {"--headless --store " + path("english") + " " + path("fly.txt"), ja,
         "script line 1: unknown command: fly"},
        {"--headless --store " + path("japanese") + " " + path("fly.txt"), c,
         "スクリプトの 1 行目: 知らないコマンドです: fly"},
    };
    for (const auto& k : cases) {
        const Finished r = run(k.arguments, "", k.locale);
        EXPECT_EQ(r.status, 2) << k.arguments << " " << k.locale;
        EXPECT_EQ(r.err, "zorubaton: " + k.line + "\n") << k.arguments << " " << k.locale;
    }
}

// A script's first line gives the driver the seed and start time it was played with; the
// command line has the last word, and the line may name nothing that writes.
TEST_F(CommandLine, AScriptsArgsLineIsTaken) {
    const std::string match = "key Return\nclick Command4\nticks 300\ndump\n";
    // Rewrites run.txt with the given first line above the same match, so two runs can differ only
    // in that line and in the command line.
    auto played = [&](const std::string& first_line, const std::string& arguments) {
        std::ofstream(path("run.txt")) << first_line << "\n" << match;
        return run("--headless " + arguments + " " + path("run.txt"), "");
    };
    // The runs the args lines are measured against, with the seed given on the command line alone.
    const Finished seed5 = played("", "--seed 5"), seed6 = played("", "--seed 6");
    ASSERT_EQ(seed5.status, 0) << seed5.err;
    ASSERT_NE(seed5.out, seed6.out) << "the seed changes nothing: the cases below prove nothing";
    EXPECT_EQ(played("# args: --seed 5", "").out, seed5.out);
    // Extra blanks, double quotes and a start time ahead of the seed must not disturb it. The
    // outputs can be equal only because the start time leaves no trace in this dump.
    EXPECT_EQ(played("# args:  --now \"2031/02/03 4:05:06\"   --seed 5", "").out, seed5.out);
    EXPECT_EQ(played("# args: --seed 5", "--seed 6").out, seed6.out) << "the command line wins";
    const struct {
        const char* first_line;
        const char* line;
    } bad[] = {
        {"# args: --store /tmp/elsewhere",
         "its # args: line may hold only --seed N and --now \"...\", not --store"},
        {"# args: --seed", "its # args: line may hold only --seed N and --now \"...\", not --seed"},
        {"# args: --now \"2031/02/03", "its # args: line has an unclosed quote"},
        {"# args: --seed x", "--seed x: wants a whole number"},
        {"# args: --now \"not a date\"", "--now wants \"YYYY/MM/DD HH:MM:SS\", not \"not a date\""},
    };
    // The match ends in a dump, so an empty output shows that the script was refused before it got
    // that far.
    for (const auto& c : bad) {
        const Finished r = played(c.first_line, "");
        EXPECT_EQ(r.status, 2) << c.first_line;
        // Looked for anywhere in stderr, so the words in front of the message are left open.
        EXPECT_NE(r.err.find(c.line), std::string::npos) << c.first_line << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.first_line;
    }
}

}  // namespace
}  // namespace zor
