#include "platform/headless/headless_driver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>

#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/os/date_time.h"
#include "platform/forms/form.h"
#include "platform/headless/headless_media.h"
#include "platform/headless/script_reader.h"
#include "platform/forms/host.h"
#include "platform/formats/json_writer.h"
#include "platform/forms/keys.h"
#include "platform/forms/media_device.h"
#include "platform/os/process.h"
#include "platform/os/settings_store.h"
#include "platform/forms/timer.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kTicksIdleLimitUs = 120'000'000;
constexpr double kMaxWaitMs = 86'400'000;  // a day of virtual time per command
constexpr long long kMaxTicks = 10'000'000;

struct NoAnswer {
    std::string text;
};

struct ScriptError {
    std::string what;
};

struct OutputLost {};

// The folder temporary stores are made in: $TMPDIR when set, else /tmp.
bool temporary_base(std::string& base, std::string& why) {
    const char* env = std::getenv("TMPDIR");
    base = env && *env ? env : "/tmp";
    std::error_code ec;
    const fs::file_status status = fs::status(base, ec);
    if (fs::is_directory(status)) return true;
    const std::string named = env && *env ? "TMPDIR " + printable(base) : printable(base);
    why = named + (fs::exists(status) ? " is not a folder" : " does not exist") +
          "; give a store folder with --store DIR";
    return false;
}

constexpr const char* kTemporaryPrefix = "zorubaton-store-";

// Temporary stores of runs that were killed: "zorubaton-store-PID-XXXXXX" whose process is gone.
void remove_stale_stores(const std::string& base) {
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kTemporaryPrefix, 0) != 0) continue;
        const std::string rest = name.substr(std::strlen(kTemporaryPrefix));
        const size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || dash > 9 ||
            rest.find_first_not_of("0123456789") != dash)
            continue;
        const long pid = std::stol(rest.substr(0, dash));
        if (pid == current_process_id() || process_may_be_alive(pid)) continue;
        struct stat st;
        // Only a real folder of this user: never a link, never someone else's.
        if (lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
            continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

// A folder that disappears with the run unless the caller named one; problem() says why
// there is none.
class StoreFolder {
public:
    explicit StoreFolder(const std::string& given) {
        if (!given.empty()) {
            std::error_code ec;
            fs::create_directories(given, ec);
            if (!fs::is_directory(given)) {
                problem_ = "cannot use " + printable(given) + " as the store folder" +
                           (ec ? ": " + ec.message() : ": it is not a folder");
                return;
            }
            path_ = given;
            return;
        }
        std::string base;
        if (!temporary_base(base, problem_)) return;
        remove_stale_stores(base);
        std::string pattern =
            (fs::path(base) / (kTemporaryPrefix + std::to_string(current_process_id()) + "-XXXXXX"))
                .string();
        if (!mkdtemp(pattern.data())) {
            problem_ = "cannot make a store folder in " + printable(base) + ": " +
                       std::strerror(errno) + "; give one with --store DIR";
            return;
        }
        path_ = pattern;
        temporary_ = true;
    }
    ~StoreFolder() {
        if (temporary_) {
            std::error_code ec;
            fs::remove_all(path_, ec);
        }
    }
    const std::string& path() const { return path_; }
    const std::string& problem() const { return problem_; }

private:
    std::string path_;
    std::string problem_;
    bool temporary_ = false;
};

bool parse_key(std::string name, int& code, int& shift) {
    shift = 0;
    for (;;) {
        if (name.rfind("Shift+", 0) == 0) {
            shift |= kShiftMask;
            name.erase(0, 6);
        } else if (name.rfind("Ctrl+", 0) == 0) {
            shift |= kCtrlMask;
            name.erase(0, 5);
        } else if (name.rfind("Alt+", 0) == 0) {
            shift |= kAltMask;
            name.erase(0, 4);
        } else {
            break;
        }
    }
    static const std::map<std::string, int> named = {
        {"Left", kKeyLeft},   {"Right", kKeyRight}, {"Up", kKeyUp},
        {"Down", kKeyDown},   {"F1", kKeyF1},       {"Return", kKeyReturn},
        {"Space", kKeySpace}, {"Tab", kKeyTab},     {"Escape", kKeyEscape},
    };
    if (const auto it = named.find(name); it != named.end()) {
        code = it->second;
        return true;
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        code = name[0];
        return true;
    }
    if (!name.empty() && name.size() <= 5 &&
        name.find_first_not_of("0123456789") == std::string::npos) {
        code = std::atoi(name.c_str());
        return code <= 0xFFFF;
    }
    return false;
}

bool parse_number(const std::string& text, double max, double& out) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == 0 && out >= 0 && out <= max;
}

void write_control(JsonWriter& j, const Control& c) {
    j.key(c.full_name()).begin_object();
    j.key("Left").value(c.Left).key("Top").value(c.Top);
    j.key("Width").value(c.Width).key("Height").value(c.Height);
    j.key("Visible").value(c.Visible);
    const bool has_text = c.kind != ControlKind::Picture && c.kind != ControlKind::Shape &&
                          c.kind != ControlKind::Box;
    if (has_text) {
        j.key(c.kind == ControlKind::TextBox ? "Text" : "Caption").value(c.Caption);
        j.key("FontSize").value(c.font.size);
        j.key("ForeColor").value(int32_t{c.ForeColor});
    }
    if (c.kind == ControlKind::OptionButton || c.kind == ControlKind::CheckBox)
        j.key("Value").value(int32_t{c.Value});
    if (c.kind == ControlKind::Picture) {
        j.key("Picture");
        if (c.picture)
            j.value(c.picture->name);
        else
            j.null();
    }
    j.end_object();
}

class Run {
public:
    Run(Application& app, const HeadlessOptions& options, DateTime start)
        : app_(app),
          options_(options),
          start_(start),
          media_(clock_),
          folder_(options.store_dir),
          store_(folder_.path()),
          host_(make_services()) {}

    int execute(std::istream& script, std::ostream& out, std::ostream& err) {
        if (!folder_.problem().empty()) {
            err << "zorubaton: " << folder_.problem() << "\n";
            return 2;
        }
        try {
            app_.register_forms(host_);
            host_.start(app_.first_form());
            settle_message_boxes();
            if (host_.ended()) return finish(out, err, 0);
            ScriptReader reader(script);
            std::string line;
            for (;;) {
                const ScriptReader::Result read = reader.next(line);
                if (read == ScriptReader::Result::end) break;
                if (read == ScriptReader::Result::bad) {
                    err << "zorubaton: script line " << reader.number() << " " << reader.problem()
                        << "\n";
                    return 2;
                }
                if (line.empty() || line[0] == '#') continue;
                try {
                    command(line, out);
                } catch (const ScriptError& e) {
                    err << "zorubaton: script line " << reader.number() << ": " << printable(e.what)
                        << "\n";
                    return 2;
                } catch (const OutputLost&) {
                    return output_failed(err, reader.number());
                }
                if (host_.ended()) return finish(out, err, reader.number());
            }
            return 0;
        } catch (const NoAnswer& e) {
            err << "zorubaton: a message box has no answer queued: " << printable(e.text) << "\n";
            return 3;
        }
    }

private:
    Services make_services() {
        Services s;
        s.clock = &clock_;
        s.media = &media_;
        s.store = &store_;
        s.program_folder = options_.program_folder;
        s.random_seed = [this] {
            return options_.seed + static_cast<uint64_t>(clock_.now_us() / 1000);
        };
        s.now = [this] { return add_seconds(start_, clock_.now_us() / 1'000'000); };
        return s;
    }

    int finish(std::ostream& out, std::ostream& err, int line) {
        JsonWriter j;
        j.begin_object().key("ended").value(true).key("t").value(now_ms()).end_object();
        errno = 0;
        out << j.str() << "\n" << std::flush;
        return out ? 0 : output_failed(err, line);
    }

    // A dump nobody received is a failed run, never a quiet success.
    static int output_failed(std::ostream& err, int line) {
        const int error = errno;
        err << "zorubaton: cannot write the output";
        if (line > 0) err << " of script line " << line;
        if (error != 0) err << ": " << std::strerror(error);
        err << "\n";
        return 4;
    }

    // A box waits for its answer: the next queued one answers it, as a player would at once.
    void settle_message_boxes() {
        while (const MessageBoxRequest* box = host_.pending_message_box()) {
            if (answers_.empty()) throw NoAnswer{box->text};
            const MessageBoxAnswer a = answers_.front();
            answers_.pop_front();
            host_.answer_message_box(a);
        }
    }

    double now_ms() const { return static_cast<double>(clock_.now_us()) / 1000.0; }

    // Runs every timer due up to target, in due order, and leaves the clock at target.
    void advance_to(int64_t target) {
        while (!host_.ended()) {
            const auto next = host_.next_due_us();
            if (!next || *next > target) break;
            if (*next > clock_.now_us()) clock_.set_us(*next);
            host_.run_one_due_timer();
            settle_message_boxes();
        }
        if (!host_.ended() && target > clock_.now_us()) clock_.set_us(target);
    }

    void ticks(long long n) {
        Form* form = host_.active_form();
        const Timer* timer1 = form ? form->frame_timer() : nullptr;
        if (!timer1) throw ScriptError{"'ticks' needs a screen with a frame timer"};
        const uint64_t serial = form->serial();
        long long seen = 0;
        uint64_t runs = timer1->runs();
        int64_t deadline = clock_.now_us() + kTicksIdleLimitUs;
        while (seen < n && !host_.ended()) {
            const auto next = host_.next_due_us();
            if (!next || *next > deadline) {
                clock_.set_us(std::max(deadline, clock_.now_us()));
                return;
            }
            if (*next > clock_.now_us()) clock_.set_us(*next);
            host_.run_one_due_timer();
            settle_message_boxes();
            if (!host_.is_loaded(serial)) return;
            if (timer1->runs() != runs) {
                seen += static_cast<long long>(timer1->runs() - runs);
                runs = timer1->runs();
                deadline = clock_.now_us() + kTicksIdleLimitUs;
            }
        }
    }

    void command(const std::string& line, std::ostream& out) {
        std::istringstream in(line);
        std::string verb, arg, extra;
        in >> verb >> arg;
        std::getline(in, extra);
        const bool has_extra = extra.find_first_not_of(" \t") != std::string::npos;
        auto need_one_argument = [&] {
            if (arg.empty() || has_extra) throw ScriptError{"'" + verb + "' takes one argument"};
        };
        if (verb == "wait") {
            need_one_argument();
            double ms;
            if (!parse_number(arg, kMaxWaitMs, ms)) throw ScriptError{"bad wait time: " + arg};
            advance_to(clock_.now_us() + static_cast<int64_t>(ms * 1000));
        } else if (verb == "ticks") {
            need_one_argument();
            double n;
            if (!parse_number(arg, kMaxTicks, n) || n != static_cast<long long>(n))
                throw ScriptError{"bad tick count: " + arg};
            ticks(static_cast<long long>(n));
        } else if (verb == "key") {
            need_one_argument();
            int code, shift;
            if (!parse_key(arg, code, shift)) throw ScriptError{"unknown key: " + arg};
            host_.key_down(code, shift);
            settle_message_boxes();
        } else if (verb == "click") {
            need_one_argument();
            Form* form = host_.active_form();
            Control* c = form ? form->find_control(arg) : nullptr;
            if (!c) throw ScriptError{"no control " + arg + " on the active screen"};
            host_.click(*c);
            settle_message_boxes();
        } else if (verb == "answer") {
            need_one_argument();
            if (arg == "OK")
                answers_.push_back(MessageBoxAnswer::OK);
            else if (arg == "Cancel")
                answers_.push_back(MessageBoxAnswer::Cancel);
            else
                throw ScriptError{"answer takes OK or Cancel"};
        } else if (verb == "dump") {
            if (!arg.empty()) throw ScriptError{"dump takes no argument"};
            const std::string text = dump();
            errno = 0;  // so that a failed write can say why
            out << text << "\n" << std::flush;
            if (!out) throw OutputLost{};
        } else if (verb == "shot") {
            std::string path = line.substr(4);
            const size_t a = path.find_first_not_of(" \t");
            if (a == std::string::npos) throw ScriptError{"shot needs a path"};
            path = path.substr(a);
            Form* form = host_.active_form();
            if (!form) throw ScriptError{"no screen to take a picture of"};
            std::string why = "no renderer in this build";
            if (!options_.screenshot || !options_.screenshot(*form, path, why))
                throw ScriptError{"shot " + path + ": " + why};
        } else if (verb == "close") {
            if (!arg.empty()) throw ScriptError{"close takes no argument"};
            host_.close_request();
        } else {
            throw ScriptError{"unknown command: " + verb};
        }
    }

    std::string dump() {
        JsonWriter j;
        j.begin_object();
        j.key("t").value(now_ms());
        Form* active = host_.active_form();
        j.key("screen");
        if (active)
            j.value(active->name());
        else
            j.null();
        j.key("loaded").begin_array();
        for (Form* f : host_.loaded_forms()) j.value(f->name());
        j.end_array();
        j.key("form");
        if (active) {
            j.begin_object();
            j.key("Caption").value(active->Caption);
            j.key("Left").value(active->Left).key("Top").value(active->Top);
            j.key("Width").value(active->ScaleWidth).key("Height").value(active->ScaleHeight);
            j.key("focus");
            if (const Control* f = active->focused())
                j.value(f->full_name());
            else
                j.null();
            j.end_object();
        } else {
            j.null();
        }
        app_.dump_state(j);
        j.key("timers").begin_object();
        if (active)
            for (Timer* t : active->timers())
                j.key(t->name())
                    .begin_object()
                    .key("Enabled")
                    .value(t->Enabled())
                    .key("Interval")
                    .value(int32_t{t->Interval()})
                    .end_object();
        j.end_object();
        j.key("controls").begin_object();
        if (active)
            for (Control* c : active->controls()) write_control(j, *c);
        j.end_object();
        j.key("messages").begin_array();
        for (const std::string& m : host_.take_messages()) j.value(m);
        j.end_array();
        j.key("cues").begin_array();
        for (const Cue& c : media_.take_cues())
            j.begin_object().key("device").value(c.device).key("file").value(c.file).end_object();
        j.end_array();
        j.end_object();
        return j.str();
    }

    Application& app_;
    const HeadlessOptions& options_;
    DateTime start_;
    ManualClock clock_;
    HeadlessMediaEngine media_;
    StoreFolder folder_;
    SettingsStore store_;
    Host host_;
    std::deque<MessageBoxAnswer> answers_;
};

}  // namespace

int run_headless(Application& app, const HeadlessOptions& options, std::istream& script,
                 std::ostream& out, std::ostream& err) {
    DateTime start;
    if (!parse_date_time(options.now, start)) {
        err << "zorubaton: --now wants \"YYYY/MM/DD HH:MM:SS\", not \"" << printable(options.now)
            << "\"\n";
        return 2;
    }
    Run run(app, options, start);
    return run.execute(script, out, err);
}

}  // namespace zor
