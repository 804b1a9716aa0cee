// The driver's `trace N`: N frame ticks, one short line after each with a checksum of the
// whole state a dump would print, so that two runs name the first tick at which they part.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace zor {

class Host;

struct TraceSteps {
    std::function<void()> one_tick;     // runs until the frame timer has run once more
    std::function<std::string()> dump;  // the dump's line, taking messages and cues as it does
    std::function<double()> now_ms;
};

// Each line: {"tick": the frame timer's runs since the screen loaded, "t": ms, "sum": hex}.
// Empty when the line ran; else why it is a bad line. `out` failing is the caller's to see.
std::string run_trace(Host& host, const std::string& argument, const TraceSteps& steps,
                      std::ostream& out);

// 64-bit FNV-1a, as sixteen hex digits.
std::string state_checksum(const std::string& text);

}  // namespace zor
