/*
 * Runs the program from a text script on virtual time, so that a run depends on its options and
 * commands rather than on a real clock. run_headless parses the start time and hands over to Run,
 * which owns the session and reads the script line by line. Each command becomes a call on the
 * core step or a dump of the state. After the start and after each command the run checks first
 * for a box left waiting, then for the program's end. Errors inside a command travel as exceptions
 * to execute, which turns them into a message and an exit status.
 */
#include "platform/headless/headless_driver.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/formats/json_writer.h"
#include "platform/formats/port_messages.h"
#include "platform/formats/printable_text.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/core_step.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/forms/input_recorder.h"
#include "platform/forms/key_names.h"
#include "platform/forms/session.h"
#include "platform/headless/dump.h"
#include "platform/headless/headless_media.h"
#include "platform/headless/script_reader.h"
#include "platform/headless/store_folder.h"
#include "platform/headless/trace_command.h"
#include "platform/os/date_time.h"
#include "platform/os/paths.h"
#include "platform/os/settings_store.h"

namespace zor {
namespace {

constexpr int64_t kTicksIdleLimitUs = 120'000'000;
constexpr double kMaxWaitMs = 86'400'000;  // a day of virtual time per command
constexpr long long kMaxTicks = 10'000'000;

// Thrown when a command cannot be read or carried out; execute adds the line number and ends the
// run with status 2.
struct ScriptError {
    std::string what;
};

// Thrown when the output stream has failed. It carries nothing, because output_failed takes the
// reason from errno, which is cleared before the write.
struct OutputLost {};

// A time as a stream writes a double: six digits at most, no trailing zeros.
std::string number_text(double value) {
    char text[32];
    // Six significant digits: 1500.5 stays 1500.5, while 1234567 becomes 1.23457e+06.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

bool parse_number(const std::string& text, double max, double& out) {
    // Only digits and points pass, which keeps out the signs, exponents, hex, inf and nan that
    // strtod would accept.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The end check catches what the character test lets through: for 1.2.3 strtod stops at the
    // second point, and for a lone point it converts nothing. The maximum itself is allowed.
    return end && *end == 0 && out >= 0 && out <= max;
}

class Run {
public:
    Run(Application& app, const HeadlessOptions& options, DateTime start)
        : app_(app),
          options_(options),
          folder_(options.store_dir),
          session_(app, session_options(options, folder_.path(), start),
                   [this](const Clock& c) {
                       // The session owns the engine; the raw pointer is kept because dump needs
                       // the headless type to take its cues.
                       auto media = std::make_unique<HeadlessMediaEngine>(c);
                       media_ = media.get();
                       return media;
                   }),
          host_(session_.host()),
          step_(session_.step()) {}

    int execute(std::istream& script, std::ostream& out, std::ostream& err) {
        if (!folder_.problem().empty()) {
            err << "zorubaton: " << folder_.problem() << "\n";
            return 2;
        }
        session_.start();
        // Starting the program can already open a box or end it, so both are checked before the
        // first script line is read.
        if (const int status = unanswered(err)) return status;
        if (step_.ended()) return finish(out, err, 0);
        {
            ScriptReader reader(script);
            std::string line;
            bool recording = false;  // a recording, its end line not seen yet
            for (;;) {
                const ScriptReader::Result read = reader.next(line);
                if (read == ScriptReader::Result::end) break;
                // The mark counts only on the second line. Both marks are compared before comment
                // lines are skipped, so they are noticed even if they begin with #.
                if (reader.number() == 2 && line == kRecordingMark) recording = true;
                if (line == kRecordingEnd) recording = false;
                if (read == ScriptReader::Result::bad) {
                    err << "zorubaton: "
                        << message(Message::script_line_problem,
                                   {std::to_string(reader.number()), reader.problem()})
                        << "\n";
                    return 2;
                }
                if (line.empty() || line[0] == '#') continue;
                try {
                    command(line, out);
                } catch (const ScriptError& e) {
                    err << "zorubaton: "
                        << message(Message::script_line_error,
                                   {std::to_string(reader.number()), printable(e.what)})
                        << "\n";
                    return 2;
                } catch (const OutputLost&) {
                    return output_failed(err, reader.number());
                }
                // The box goes first: a command that leaves one waiting gives status 3 even if the
                // program has ended as well.
                if (const int status = unanswered(err)) return status;
                if (step_.ended()) return finish(out, err, reader.number());
            }
            // The script ran out before its end line. This is only a warning, and the status stays
            // 0.
            if (recording)
                err << "zorubaton: "
                    << message(Message::recording_cut_short, {number_text(now_ms())}) << "\n";
            return 0;
        }
    }

private:
    static SessionOptions session_options(const HeadlessOptions& options, const std::string& folder,
                                          DateTime start) {
        SessionOptions s;
        // The folder actually in use, since options.store_dir may be empty and stand for a
        // temporary one.
        s.store_folder = folder;
        s.program_folder = options.program_folder;
        s.seed = options.seed;
        s.start_time = start;
        s.step = StepSettings::without_frames();
        return s;
    }

    // Writes the closing object with ended and the time in place of a dump. A line of 0 means the
    // program ended before any script line was read.
    int finish(std::ostream& out, std::ostream& err, int line) {
        JsonWriter j;
        j.begin_object().key("ended").value(true).key("t").value(now_ms()).end_object();
        errno = 0;
        // Flushed here so that a failed write shows in the stream's state before the status is
        // chosen.
        out << j.str() << "\n" << std::flush;
        return out ? 0 : output_failed(err, line);
    }

    // A dump nobody received is a failed run, never a quiet success.
    static int output_failed(std::ostream& err, int line) {
        // Saved first, because building and writing the message can change errno.
        const int error = errno;
        err << "zorubaton: "
            << (line > 0 ? message(Message::output_lost_at_line, {std::to_string(line)})
                         : message(Message::output_lost));
        if (error != 0) err << ": " << std::strerror(error);
        err << "\n";
        return 4;
    }

    // A box that the queued answers did not answer ends the run: nobody is there to answer it.
    int unanswered(std::ostream& err) {
        const MessageBoxRequest* box = step_.unanswered_box();
        if (!box) return 0;
        err << "zorubaton: " << message(Message::box_without_answer, {printable(box->text)})
            << "\n";
        return 3;
    }

    int64_t now_us() const { return session_.clock().now_us(); }
    double now_ms() const { return static_cast<double>(now_us()) / 1000.0; }

    void ticks(long long n) {
        // A false result means the ticks could not be run, which is reported as the script's
        // error.
        if (!step_.run_frame_ticks(n, kTicksIdleLimitUs))
            throw ScriptError{message(Message::script_needs_frame_timer, {"ticks"})};
    }

    void command(const std::string& line, std::ostream& out) {
        std::istringstream in(line);
        std::string verb, arg, extra;
        in >> verb >> arg;
        std::getline(in, extra);
        // Trailing blanks are not an extra argument: "wait 5 " passes, "wait 5 6" does not.
        const bool has_extra = extra.find_first_not_of(" \t") != std::string::npos;
        auto need_one_argument = [&] {
            if (arg.empty() || has_extra)
                throw ScriptError{message(Message::script_one_argument, {verb})};
        };
        if (verb == "wait") {
            need_one_argument();
            double ms;
            if (!parse_number(arg, kMaxWaitMs, ms))
                throw ScriptError{message(Message::script_bad_wait, {arg})};
            // Rounded: 1.005 ms is 1004.99... in binary, and the recorder wrote 1005 us.
            step_.step(now_us() + std::llround(ms * 1000));
        } else if (verb == "ticks") {
            need_one_argument();
            double n;
            // 2.5 is refused, 2.0 is accepted. Whole numbers up to kMaxTicks are exact in a
            // double, so the comparison and the cast lose nothing.
            if (!parse_number(arg, kMaxTicks, n) || n != static_cast<long long>(n))
                throw ScriptError{message(Message::script_bad_ticks, {arg})};
            ticks(static_cast<long long>(n));
        } else if (verb == "trace") {
            need_one_argument();
            errno = 0;
            // The trace drives the run through these callbacks. Its dumps drain messages and cues
            // like the dump command, so a later dump does not show them again.
            const TraceSteps steps{[&] { ticks(1); },
                                   [&] { return dump(host_, app_, *media_, now_ms()); },
                                   [&] { return now_ms(); }};
            const std::string bad = run_trace(host_, arg, steps, out);
            if (!bad.empty()) throw ScriptError{bad};
            if (!out) throw OutputLost{};
        } else if (verb == "key") {
            need_one_argument();
            int code, shift;
            if (!parse_key(arg, code, shift))
                throw ScriptError{message(Message::script_unknown_key, {arg})};
            step_.step(StepEvent::key_down(code, shift), now_us());
        } else if (verb == "click") {
            need_one_argument();
            Form* form = host_.active_form();
            // Only the active form is searched; having no active form gives the same error as an
            // unknown name.
            Control* c = form ? form->find_control(arg) : nullptr;
            if (!c) throw ScriptError{message(Message::script_no_control, {arg})};
            step_.click(*c);
        } else if (verb == "answer") {
            need_one_argument();
            // An answer has to be queued before the command that opens its box, because a box
            // still waiting after a command ends the run. The words are case-sensitive.
            if (arg == "OK")
                step_.queue_answer(MessageBoxAnswer::OK);
            else if (arg == "Cancel")
                step_.queue_answer(MessageBoxAnswer::Cancel);
            else
                throw ScriptError{message(Message::script_answer_words)};
        } else if (verb == "dump") {
            if (!arg.empty()) throw ScriptError{message(Message::script_no_argument, {"dump"})};
            // Built before errno is cleared, so that nothing done while collecting the state is
            // taken for the reason of a failed write.
            const std::string text = dump(host_, app_, *media_, now_ms());
            errno = 0;  // so that a failed write can say why
            out << text << "\n" << std::flush;
            if (!out) throw OutputLost{};
        } else if (verb == "shot") {
            // Cut from the whole line rather than taken from arg, so a name with spaces stays in
            // one piece: "shot my screen.png" gives "my screen.png".
            std::string name = line.substr(4);
            const size_t a = name.find_first_not_of(" \t");
            if (a == std::string::npos) throw ScriptError{message(Message::script_shot_needs_name)};
            name = name.substr(a);
            // A script may come from anyone: it writes only where the command line said.
            if (options_.shot_folder.empty())
                throw ScriptError{message(Message::script_shot_without_folder, {name})};
            // Has to come before the join, which would otherwise let a name with folders in it
            // lead out of shot_folder.
            if (!is_plain_file_name(name))
                throw ScriptError{message(Message::script_shot_within_folder, {name})};
            const std::string path = join_path(options_.shot_folder, name);
            Form* form = host_.active_form();
            if (!form) throw ScriptError{message(Message::script_shot_no_screen)};
            // This reason stands when no screenshot function is set; otherwise the function gets
            // it to overwrite with its own.
            std::string why = message(Message::script_shot_no_renderer);
            if (!options_.screenshot || !options_.screenshot(*form, path, why))
                throw ScriptError{"shot " + path + ": " + why};
        } else if (verb == "close") {
            if (!arg.empty()) throw ScriptError{message(Message::script_no_argument, {"close"})};
            step_.step(StepEvent::close(), now_us());
        } else {
            throw ScriptError{message(Message::script_unknown_command, {verb})};
        }
    }

    Application& app_;
    const HeadlessOptions& options_;
    // Declared before session_, whose options need its path; it is also destroyed after the
    // session.
    StoreFolder folder_;
    // Has to stay above session_: its null initialiser then runs before the session's factory can
    // set the pointer, not after.
    HeadlessMediaEngine* media_ = nullptr;  // the session's
    Session session_;
    // These two refer into session_ and so must be declared after it.
    Host& host_;
    CoreStep& step_;
};

}  // namespace

int run_headless(Application& app, const HeadlessOptions& options, std::istream& script,
                 std::ostream& out, std::ostream& err) {
    DateTime start;
    if (!parse_date_time(options.now, start)) {
        err << "zorubaton: " << message(Message::now_wrong, {printable(options.now)}) << "\n";
        return 2;
    }
    Run run(app, options, start);
    return run.execute(script, out, err);
}

}  // namespace zor
