/*
 * Steps the active form's frame timer a given number of times and writes a JSON line after each
 * tick. run_trace checks the argument and the form before any tick runs, then works through the
 * callbacks in TraceSteps, with state_checksum folding each dump into a short text.
 */
#include "platform/headless/trace_command.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "platform/formats/json_writer.h"
#include "platform/formats/port_messages.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/forms/timer.h"

namespace zor {

namespace {

constexpr long long kMaxTraceTicks = 10'000'000;

}  // namespace

// Each byte is mixed in before the multiplication, and unsigned char keeps bytes from 0x80 up from
// being sign-extended into the high half of h.
std::string state_checksum(const std::string& text) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

std::string run_trace(Host& host, const std::string& argument, const TraceSteps& steps,
                      std::ostream& out) {
    // Eight digits at most, so atoll cannot overflow: "10000000" passes, "10000001" meets the
    // bound below, and "-5" fails on its sign.
    if (argument.empty() || argument.size() > 8 ||
        argument.find_first_not_of("0123456789") != std::string::npos)
        return message(Message::script_bad_ticks, {argument});
    const long long n = std::atoll(argument.c_str());
    if (n > kMaxTraceTicks) return message(Message::script_bad_ticks, {argument});
    Form* form = host.active_form();
    const Timer* frame = form ? form->frame_timer() : nullptr;
    if (!frame) return message(Message::script_needs_frame_timer, {"trace"});
    const uint64_t serial = form->serial();
    for (long long i = 1; i <= n; ++i) {
        const uint64_t runs = frame->runs();
        // The order matters: frame came from the form, so it is read only after the form is known
        // to be still loaded.
        steps.one_tick();
        // As `ticks` does, stop without a line when the screen closed or its timer stopped.
        if (host.ended() || !host.is_loaded(serial) || frame->runs() == runs) break;
        JsonWriter j;
        j.begin_object()
            .key("tick")
            .value(frame->runs())
            .key("t")
            .value(steps.now_ms())
            .key("sum")
            .value(state_checksum(steps.dump()))
            .end_object();
        out << j.str() << "\n";
        if (!out) break;
    }
    out << std::flush;
    return "";
}

}  // namespace zor
