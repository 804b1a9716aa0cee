// The driver's script, a line at a time, read as whatever bytes arrive: LF, CRLF or a lone CR
// end a line, a UTF-8 byte order mark at the start is skipped, blanks at either end are cut,
// and a line too long or holding control bytes is refused before it is read whole.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

#include "platform/formats/printable_text.h"

namespace zor {

// Room for a command and the longest path a system accepts.
constexpr std::size_t kMaxScriptLine = 8192;

class ScriptReader {
public:
    enum class Result { line, end, bad };

    explicit ScriptReader(std::istream& in) : in_(in) {}

    // The next line, blank lines and comments included; `bad` with problem() set otherwise.
    Result next(std::string& line);
    int number() const { return number_; }
    const std::string& problem() const { return problem_; }

private:
    std::istream& in_;
    int number_ = 0;
    bool started_ = false;
    std::string problem_;
};

}  // namespace zor
