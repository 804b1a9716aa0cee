/*
 * Pulls one line per call straight from the stream's buffer, byte by byte, so that the length and
 * control-byte checks act on raw input. The first call also deals with a byte order mark; after
 * that a call consumes a line with its ending, counts it and trims it. A refused line leaves its
 * reason in problem_, which later calls do not clear, so it has meaning only right after a bad
 * result.
 */
#include "platform/headless/script_reader.h"

#include "platform/formats/port_messages.h"
#include "platform/formats/utf8.h"

namespace zor {
namespace {

constexpr int kEnd = std::char_traits<char>::eof();

void append_hex(std::string& out, unsigned char c) {
    static const char digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 0xF];
}

}  // namespace

ScriptReader::Result ScriptReader::next(std::string& line) {
    line.clear();
    std::streambuf* in = in_.rdbuf();
    if (!in) return Result::end;
    if (!started_) {
        started_ = true;
        if (in->sgetc() == 0xEF) {
            // Only a whole mark is skipped; anything else is kept as the line's first bytes.
            const char mark[] = "\xEF\xBB\xBF";
            int matched = 0;
            while (matched < 3 && in->sgetc() == static_cast<unsigned char>(mark[matched])) {
                in->sbumpc();
                ++matched;
            }
            // A partial mark, such as EF BB followed by "a", has already been consumed, so its
            // matched bytes are put back as the start of the line.
            line.assign(mark, static_cast<std::size_t>(matched == 3 ? 0 : matched));
        }
    }
    int c = in->sbumpc();
    if (c == kEnd && line.empty()) return Result::end;
    ++number_;
    int control = -1;  // the first control byte, if any
    for (; c != kEnd; c = in->sbumpc()) {
        if (c == '\n') break;
        if (c == '\r') {
            if (in->sgetc() == '\n') in->sbumpc();
            break;
        }
        // Tested before the byte is added, so a line of exactly kMaxScriptLine bytes still passes.
        if (line.size() == kMaxScriptLine) {
            problem_ = message(Message::script_line_too_long, {std::to_string(kMaxScriptLine)});
            return Result::bad;
        }
        if (control < 0 && ((c < 0x20 && c != '\t') || c == 0x7F)) control = c;
        line += static_cast<char>(c);
    }
    // A NUL would cut a path short, an escape byte would reach the terminal.
    if (control >= 0) {
        std::string shown;
        append_hex(shown, static_cast<unsigned char>(control));
        problem_ = message(Message::script_line_control_byte, {shown});
        return Result::bad;
    }
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) {
        line.clear();
    } else {
        line.erase(line.find_last_not_of(" \t") + 1);
        line.erase(0, first);
    }
    return Result::line;
}

}  // namespace zor
