#include "platform/headless/headless_driver.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/formats/json_writer.h"
#include "platform/formats/printable_text.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/core_step.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/forms/timer.h"
#include "platform/headless/dump.h"
#include "platform/headless/headless_media.h"
#include "platform/headless/key_names.h"
#include "platform/headless/script_reader.h"
#include "platform/headless/store_folder.h"
#include "platform/headless/trace_command.h"
#include "platform/os/date_time.h"
#include "platform/os/settings_store.h"

namespace zor {
namespace {

constexpr int64_t kTicksIdleLimitUs = 120'000'000;
constexpr double kMaxWaitMs = 86'400'000;  // a day of virtual time per command
constexpr long long kMaxTicks = 10'000'000;

struct ScriptError {
    std::string what;
};

struct OutputLost {};

bool parse_number(const std::string& text, double max, double& out) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == 0 && out >= 0 && out <= max;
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
          host_(make_services()),
          step_(host_, StepSettings::without_frames()) {}

    int execute(std::istream& script, std::ostream& out, std::ostream& err) {
        if (!folder_.problem().empty()) {
            err << "zorubaton: " << folder_.problem() << "\n";
            return 2;
        }
        app_.register_forms(host_);
        step_.start(app_.first_form());
        if (const int status = unanswered(err)) return status;
        if (step_.ended()) return finish(out, err, 0);
        {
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
                if (const int status = unanswered(err)) return status;
                if (step_.ended()) return finish(out, err, reader.number());
            }
            return 0;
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

    // A box that the queued answers did not answer ends the run: nobody is there to answer it.
    int unanswered(std::ostream& err) {
        const MessageBoxRequest* box = host_.pending_message_box();
        if (!box || step_.ended()) return 0;
        err << "zorubaton: a message box has no answer queued: " << printable(box->text) << "\n";
        return 3;
    }

    double now_ms() const { return static_cast<double>(clock_.now_us()) / 1000.0; }

    void ticks(long long n) {
        Form* form = host_.active_form();
        const Timer* timer1 = form ? form->frame_timer() : nullptr;
        if (!timer1) throw ScriptError{"'ticks' needs a screen with a frame timer"};
        const uint64_t serial = form->serial();
        long long seen = 0;
        uint64_t runs = timer1->runs();
        int64_t deadline = clock_.now_us() + kTicksIdleLimitUs;
        while (seen < n && !step_.ended()) {
            if (!step_.run_next_timer(deadline)) {
                if (!step_.ended() && !host_.pending_message_box()) clock_.reach(deadline);
                return;
            }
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
            // Rounded: 1.005 ms is 1004.99... in binary, and the recorder wrote 1005 us.
            step_.run_timers_up_to(clock_.now_us() + std::llround(ms * 1000));
        } else if (verb == "ticks") {
            need_one_argument();
            double n;
            if (!parse_number(arg, kMaxTicks, n) || n != static_cast<long long>(n))
                throw ScriptError{"bad tick count: " + arg};
            ticks(static_cast<long long>(n));
        } else if (verb == "trace") {
            need_one_argument();
            errno = 0;
            const TraceSteps steps{[&] { ticks(1); },
                                   [&] { return dump(host_, app_, media_, now_ms()); },
                                   [&] { return now_ms(); }};
            const std::string bad = run_trace(host_, arg, steps, out);
            if (!bad.empty()) throw ScriptError{bad};
            if (!out) throw OutputLost{};
        } else if (verb == "key") {
            need_one_argument();
            int code, shift;
            if (!parse_key(arg, code, shift)) throw ScriptError{"unknown key: " + arg};
            step_.handle(StepEvent::key_down(code, shift));
        } else if (verb == "click") {
            need_one_argument();
            Form* form = host_.active_form();
            Control* c = form ? form->find_control(arg) : nullptr;
            if (!c) throw ScriptError{"no control " + arg + " on the active screen"};
            step_.click(*c);
        } else if (verb == "answer") {
            need_one_argument();
            if (arg == "OK")
                step_.queue_answer(MessageBoxAnswer::OK);
            else if (arg == "Cancel")
                step_.queue_answer(MessageBoxAnswer::Cancel);
            else
                throw ScriptError{"answer takes OK or Cancel"};
        } else if (verb == "dump") {
            if (!arg.empty()) throw ScriptError{"dump takes no argument"};
            const std::string text = dump(host_, app_, media_, now_ms());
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
            step_.handle(StepEvent::close());
        } else {
            throw ScriptError{"unknown command: " + verb};
        }
    }

    Application& app_;
    const HeadlessOptions& options_;
    DateTime start_;
    ManualClock clock_;
    HeadlessMediaEngine media_;
    StoreFolder folder_;
    SettingsStore store_;
    Host host_;
    CoreStep step_;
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
