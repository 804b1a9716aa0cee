/*
 * Turns argv into a CommandLine through one table of options, and splits a script's `# args:` line
 * into words that can be fed back through the same parser. read_command_line looks up each
 * argument in the table and lets the row's apply check and store the value. Only when the whole
 * line has been read does it answer --help or --version, or else check that the options suit the
 * kind of run. A caller therefore must not use the CommandLine unless the result is -1, since a
 * failure can leave it partly filled.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "platform/formats/port_messages.h"
#include "platform/formats/printable_text.h"

#ifndef ZOR_VERSION
// The build can define this as a string; the fallback keeps --version working when it does not.
#define ZOR_VERSION "unknown"
#endif

namespace zor {
namespace {

// The kind of run an option belongs to. read_command_line refuses a `window` option beside
// --headless and a `headless` option without it.
enum class Mode { any, window, headless };

// Accepts decimal digits only, then checks the range, both ends included. The digit test comes
// first because strtoull alone would skip leading blanks and take a sign: "-1" would turn into the
// largest value and pass the range of --seed. `out` may be overwritten even when the result is
// false.
bool read_uint(const std::string& text, unsigned long long min, unsigned long long max,
               unsigned long long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtoull returns the largest value both for that number and for overflow, and only errno
    // tells them apart. It never clears errno itself, so an old error would otherwise reject a
    // good number. With a 64-bit type, 18446744073709551615 passes and 18446744073709551616 fails.
    errno = 0;
    out = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0 && out >= min && out <= max;
}

struct Option {
    const char* name;
    const char* value;  // the value's name in --help; nullptr: the option takes none
    Mode mode;
    const char* help;              // nullptr: left out of --help (aids for the benchmarks)
    const char* help_ja;           // the same in Japanese
    std::optional<Message> wants;  // what a bad value is told it should be
    // Gets an empty string when the row takes no value. Returning false makes read_command_line
    // report the value as wrong.
    bool (*apply)(CommandLine& line, const std::string& value);
};

// The option table spells out "1 to 8" in its help texts too, so a new limit has to be written
// there as well.
static_assert(kLargestScale == 8, "Message::wants_scale names the largest scale");

// The rows are printed by --help in this order. --help has to stay first, because find_option
// answers "-h" with element 0.
const Option kOptions[] = {
    {"--help", nullptr, Mode::any, "show this help and exit", "この説明を表示して終了",
     std::nullopt, [](CommandLine&, const std::string&) { return true; }},
    {"--version", nullptr, Mode::any, "show the version and exit", "版を表示して終了", std::nullopt,
     [](CommandLine&, const std::string&) { return true; }},
    {"--scale", "N", Mode::window,
     "N times the size, 1 to 8, kept for later runs (default: the kept one or the largest fit, up "
     "to 4)",
     "N 倍の大きさ（1〜8、次回も使用。既定：前回のもの、またはデスクトップに収まる最大、4 まで）",
     Message::wants_scale,
     [](CommandLine& line, const std::string& v) {
         unsigned long long n = 0;
         if (!read_uint(v, 1, kLargestScale, n)) return false;
         line.window.scale = static_cast<int>(n);
         return true;
     }},
    {"--fullscreen", nullptr, Mode::window, "start fullscreen (F11 or Alt+Enter toggles it)",
     "全画面で開始（F11・Alt+Enter で切り替え）", std::nullopt,
     [](CommandLine& line, const std::string&) {
         // --windowed writes the same field, so when both are given the later one counts.
         line.window.fullscreen = true;
         return true;
     }},
    {"--windowed", nullptr, Mode::window, "start in a window, whatever the last run left",
     "前回にかかわらずウィンドウで開始", std::nullopt,
     [](CommandLine& line, const std::string&) {
         line.window.fullscreen = false;
         return true;
     }},
    {"--record", "FILE", Mode::window, "write the run to FILE as a script --headless replays",
     "遊んだ内容を --headless で再生できるスクリプトとして FILE に書く", Message::wants_file_name,
     [](CommandLine& line, const std::string& v) {
         if (v.empty()) return false;
         line.window.record_path = v;
         return true;
     }},
    {"--replace-record", nullptr, Mode::window, "let --record write over an existing file",
     "--record で既存のファイルに上書きする", std::nullopt,
     [](CommandLine& line, const std::string&) {
         line.window.replace_record = true;
         return true;
     }},
    {"--headless", nullptr, Mode::any, "run SCRIPT or standard input, no window, virtual clock",
     "SCRIPT か標準入力を実行（ウィンドウなし、仮想の時計）", std::nullopt,
     [](CommandLine& line, const std::string&) {
         // Only sets a flag. The mode checks wait until the loop is over, so --headless may stand
         // before or after the options that need it.
         line.headless = true;
         return true;
     }},
    {"--seed", "N", Mode::headless, "seed of the arenas' random source", "ゲーム画面の乱数の種",
     Message::wants_whole_number,
     [](CommandLine& line, const std::string& v) {
         unsigned long long n = 0;
         if (!read_uint(v, 0, ~0ull, n)) return false;
         line.headless_options.seed = n;
         return true;
     }},
    {"--store", "DIR", Mode::headless, "settings folder (default: a fresh temporary one)",
     "設定フォルダ（既定：新しい一時フォルダ）", Message::wants_folder,
     [](CommandLine& line, const std::string& v) {
         if (v.empty()) return false;
         line.headless_options.store_dir = v;
         return true;
     }},
    {"--shots", "DIR", Mode::headless, "the folder the script's shot commands write new files into",
     "スクリプトの shot が新しいファイルを書くフォルダ", Message::wants_folder,
     [](CommandLine& line, const std::string& v) {
         if (v.empty()) return false;
         line.headless_options.shot_folder = v;
         return true;
     }},
    {"--shot-scale", "N", Mode::headless, "the scale the script's shot commands draw at, 1 to 8",
     "スクリプトの shot が描く倍率（1〜8）", Message::wants_scale,
     [](CommandLine& line, const std::string& v) {
         unsigned long long n = 0;
         if (!read_uint(v, 1, kLargestScale, n)) return false;
         line.headless_options.shot_scale = static_cast<int>(n);
         return true;
     }},
    {"--now", "\"YYYY/MM/DD HH:MM:SS\"", Mode::headless, "the date and time the clock starts at",
     "時計が始まる日時", Message::wants_date_time,
     [](CommandLine& line, const std::string& v) {
         // Nothing is refused here, so this row's `wants` text shows up only when the value is
         // missing altogether.
         line.headless_options.now = v;  // the driver checks its form
         return true;
     }},
    {"--dump-at-exit", "FILE", Mode::window, nullptr, nullptr, Message::wants_file_name,
     [](CommandLine& line, const std::string& v) {
         if (v.empty()) return false;
         line.dump_at_exit = v;
         return true;
     }},
    {"--quit-after-frames", "N", Mode::window, nullptr, nullptr, Message::wants_frame_count,
     [](CommandLine& line, const std::string& v) {
         unsigned long long n = 0;
         // The upper bound keeps the number within an int, and 0 is refused.
         if (!read_uint(v, 1, 1000000, n)) return false;
         line.window.quit_after_frames = static_cast<int>(n);
         line.window.report_first_frame = true;
         return true;
     }},
};

// Names must match in full, so "--scale=2" is not found and ends up as an unknown option; a value
// has to be an argument of its own.
const Option* find_option(const std::string& name) {
    for (const Option& o : kOptions)
        if (name == o.name) return &o;
    if (name == "-h") return &kOptions[0];
    return nullptr;
}

void write_help(std::ostream& out, Language language) {
    const bool ja = language == Language::Japanese;
    out << "usage: zorubaton [--scale N] [--fullscreen | --windowed] [--record FILE "
           "[--replace-record]]\n"
           "       zorubaton --headless [--seed N] [--store DIR] [--shots DIR]\n"
           "                          [--shot-scale N] [--now \"YYYY/MM/DD HH:MM:SS\"] [SCRIPT]\n"
           "\n"
        << (ja ? "ゾルバトン：落ちてくる自分の玉を動かして、歩く人を踏みつぶします。\n"
               : "ゾルバトン: nudge your falling ball onto the walkers to stomp them.\n")
        << "\n";
    for (const Option& o : kOptions) {
        // Rows without help have no Japanese text either, so they must be skipped before one of
        // the two is printed.
        if (!o.help) continue;
        std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        // Descriptions start at column 20. "  --scale N" is 11 characters and is padded to 20,
        // while the --now row is 29 characters long, so its description moves to the next line
        // behind 20 spaces.
        if (left.size() < 20) left.resize(20, ' ');
        out << left << (left.size() > 20 ? "\n" + std::string(20, ' ') : "")
            << (ja ? o.help_ja : o.help) << "\n";
    }
    out << (ja ? "\nキー、設定ファイル、--headless のコマンドは zorubaton(6) にあります。\n"
               : "\nSee zorubaton(6) for the keys, the settings file and the headless commands.\n");
}

// Returns the exit status for a bad argument, so a caller can report and leave in one statement.
int bad(std::ostream& err, const std::string& why) {
    err << "zorubaton: " << why << "\n";
    return 2;
}

std::string wants(const Option& o) {
    return o.wants ? message(*o.wants) : std::string();
}

}  // namespace

int read_command_line(int argc, const char* const* argv, CommandLine& line, std::ostream& out,
                      std::ostream& err, Language language) {
    const Option* help_or_version = nullptr;
    const Option* window_only = nullptr;
    const Option* headless_only = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const Option* o = find_option(a);
        if (!o) {
            // A lone "-" also counts as an unknown option; standard input is chosen by naming no
            // script.
            if (!a.empty() && a[0] == '-')
                return bad(err, message(Message::unknown_option, {printable(a, 80)}));
            if (!line.script.empty())
                return bad(err, message(Message::one_script_at_most,
                                        {printable(line.script, 80), printable(a, 80)}));
            line.script = a;
            continue;
        }
        std::string value;
        if (o->value) {
            if (i + 1 >= argc)
                return bad(err, message(Message::value_missing, {o->name, wants(*o)}));
            // Takes the next argument as it stands, even one that begins with a dash, and steps
            // past it so that the loop does not read it as an option.
            value = argv[++i];
        }
        if (!o->apply(line, value))
            return bad(err,
                       message(Message::value_wrong, {o->name, printable(value, 80), wants(*o)}));
        // Keeps the first option of each kind, which is the one named in the error if the modes
        // clash.
        if (o->mode == Mode::window && !window_only) window_only = o;
        if (o->mode == Mode::headless && !headless_only) headless_only = o;
        if (!std::strcmp(o->name, "--help") || !std::strcmp(o->name, "--version"))
            if (!help_or_version) help_or_version = o;
    }
    // Comes before the mode checks, so `--help --seed 1` prints the help without --headless. When
    // both --help and --version are given, the first one decides.
    if (help_or_version) {
        if (!std::strcmp(help_or_version->name, "--help"))
            write_help(out, language);
        else
            out << "zorubaton " << ZOR_VERSION << "\n";
        // Flushing brings a failed write to light before the stream is tested, so help that could
        // not be written ends with status 1.
        out.flush();
        return out ? 0 : 1;
    }
    if (line.headless && window_only)
        return bad(err, message(Message::only_for_the_window, {window_only->name}));
    if (!line.headless && headless_only)
        return bad(err, message(Message::only_with_headless, {headless_only->name}));
    if (!line.headless && !line.script.empty())
        return bad(err, message(Message::script_without_headless, {printable(line.script, 80)}));
    return -1;
}

}  // namespace zor

namespace zor {

// Splits at blanks outside quotes and drops the quotes: `--seed 7 --now "a b"` gives the four
// words `--seed`, `7`, `--now` and `a b`. The values are not checked here; that happens when the
// words go through read_command_line.
bool script_arguments(const std::string& first_line, std::vector<std::string>& words,
                      std::string& why) {
    words.clear();
    const std::string marker = "# args:";
    // A first line without the marker at its very start is no error: the result is true with no
    // words.
    if (first_line.rfind(marker, 0) != 0) return true;
    std::vector<std::string> all;
    std::string word;
    bool in_word = false, quoted = false;
    for (size_t i = marker.size(); i < first_line.size(); ++i) {
        const char c = first_line[i];
        if (c == '"') {
            quoted = !quoted;
            // Marks a word as begun even if nothing follows, so `""` yields an empty word instead
            // of vanishing.
            in_word = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            // Runs of blanks add no empty words. The carriage return counts as a blank, so a line
            // ending in CR LF does not carry it into the last word.
            if (in_word) all.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (quoted) {
        why = message(Message::args_line_unclosed_quote);
        return false;
    }
    // The last word has no blank after it to push it inside the loop.
    if (in_word) all.push_back(word);
    // Words are taken in pairs, name then value, so only the names are compared. An odd word at
    // the end, such as `--seed` with nothing after it, is refused as well.
    for (size_t i = 0; i < all.size(); i += 2) {
        // A script may say how it was played, never where the program writes.
        if ((all[i] != "--seed" && all[i] != "--now") || i + 1 >= all.size()) {
            why = message(Message::args_line_other_option, {printable(all[i], 80)});
            return false;
        }
        words.push_back(all[i]);
        words.push_back(all[i + 1]);
    }
    return true;
}

}  // namespace zor
