/*
 * Turns settings text into nested maps and back, and makes a file name from an application's name.
 * Parsing checks the whole text for NUL bytes and broken UTF-8 first, then goes line by line,
 * splitting at unescaped marks, trimming, and only then undoing escapes. Writing applies the
 * matching escapes, so the two halves must change together: a character that gains a meaning in
 * the parser needs an escape in the writer.
 */
#include "platform/formats/ini_text.h"

#include <cstdio>

#include "platform/formats/port_messages.h"
#include "platform/formats/utf8.h"

namespace zor {
namespace {

// Tells escape() where the text will stand, since a section name, a key and a value are misread
// through different characters.
enum class Part { section, key, value };

void append_hex(std::string& out, unsigned char c) {
    static const char digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 0xF];
}

// Only what would be misread is escaped, so files stay readable by hand.
std::string escape(const std::string& s, Part part) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // A length of 0 marks a byte that starts no valid sequence; a valid one is copied
            // whole, so its later bytes are not looked at singly.
            const std::size_t n = utf8_sequence_length(s, i);
            if (n == 0) {
                append_hex(out, c);  // stray byte: the file itself must stay valid UTF-8
                ++i;
            } else {
                out.append(s, i, n);
                i += n;
            }
            continue;
        }
        // The first or last byte; a lone blank is both. " a b " becomes "\x20a b\x20", the inner
        // blank staying as it is.
        const bool edge = i == 0 || i + 1 == s.size();
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F || (c == ' ' && edge)) {
            append_hex(out, c);  // edge blanks would be trimmed away on reading
        } else if ((part == Part::section && (c == '[' || c == ']')) ||
                   (part == Part::key &&
                    (c == '=' || (i == 0 && (c == '[' || c == ';' || c == '#'))))) {
            // An open "]" would end the header early, and an open "=" would split the key: "a=b"
            // is written "a\=b". At the start of a key, "[", ";" or "#" would turn the line into a
            // header or a comment. Values need none of this, as they run to the end of the line.
            out += '\\';
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes escape(). False for a backslash at the end, an unknown escape or a bad hex pair; `out`
// then holds only the part read so far.
bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) return false;
        switch (s[i]) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case '\\':
            case '=':
            case '[':
            case ']':
            case ';':
            case '#':
                out += s[i];
                break;
            case 'x': {
                // i stands on the "x" and both digits must exist, so a text ending in "\x4" is
                // refused. "\x41" gives 4 * 16 + 1 = 65, "A".
                if (i + 2 >= s.size()) return false;
                const int hi = hex_value(s[i + 1]), lo = hex_value(s[i + 2]);
                if (hi < 0 || lo < 0) return false;
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

// Drops "\r" too, so lines ending in CR LF read like those ending in LF. Runs before unescape(),
// which keeps a blank written as \x20.
std::string trim(const std::string& s) {
    const char* blanks = " \t\r";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Position of the first `wanted` not preceded by an escaping backslash.
std::size_t find_unescaped(const std::string& s, char wanted, std::size_t from) {
    // The character after a backslash is skipped whatever it is: in "a\=b=c" the search for "="
    // returns 4, not 2.
    for (std::size_t i = from; i < s.size(); ++i) {
        if (s[i] == '\\')
            ++i;
        else if (s[i] == wanted)
            return i;
    }
    return std::string::npos;
}

}  // namespace

// `out` is replaced only on success; a refused text leaves it as it was and sets `why`.
bool ini_parse(const std::string& bytes, IniSections& out, std::string& why) {
    std::size_t start = 0;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;  // editors on Windows add one

    // Counts from the top of the text, as the check below knows only byte offsets; it runs only
    // for a refusal.
    const auto line_of = [&](std::size_t offset) {
        std::size_t line = 1;
        for (std::size_t i = 0; i < offset; ++i) line += bytes[i] == '\n';
        return std::to_string(line);
    };
    for (std::size_t i = start; i < bytes.size();) {
        // A NUL inside a value is still possible, written as \x00.
        if (bytes[i] == '\0') {
            why = message(Message::ini_nul_byte, {line_of(i)});
            return false;
        }
        const std::size_t n = utf8_sequence_length(bytes, i);
        if (n == 0) {
            why = message(Message::ini_not_utf8, {line_of(i)});
            return false;
        }
        i += n;
    }

    IniSections sections;
    // Points at the key inside the map. Map nodes do not move on later insertions, so it stays
    // valid; null means that no header has been read yet.
    const std::string* section = nullptr;
    std::size_t number = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        // The last line may lack its newline; start then passes the end and the loop stops.
        if (end == std::string::npos) end = bytes.size();
        const std::string line = trim(bytes.substr(start, end - start));
        start = end + 1;
        ++number;
        const std::string where = std::to_string(number);

        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const std::size_t close = find_unescaped(line, ']', 1);
            if (close == std::string::npos) {
                why = message(Message::ini_unclosed_section, {where});
                return false;
            }
            // Nothing may follow the bracket, not even a comment.
            if (close + 1 != line.size()) {
                why = message(Message::ini_text_after_section, {where});
                return false;
            }
            std::string name;
            if (!unescape(trim(line.substr(1, close - 1)), name)) {
                why = message(Message::ini_bad_escape, {where});
                return false;
            }
            // emplace leaves an existing section alone, so a repeated header goes on filling the
            // first one.
            section = &sections.emplace(name, std::map<std::string, std::string>()).first->first;
            continue;
        }
        // Splits at the first open "=": "a=b=c" is key "a" with value "b=c".
        const std::size_t eq = find_unescaped(line, '=', 0);
        if (eq == std::string::npos) {
            why = message(Message::ini_not_a_line, {where});
            return false;
        }
        if (!section) {
            why = message(Message::ini_key_before_section, {where});
            return false;
        }
        std::string key, value;
        if (!unescape(trim(line.substr(0, eq)), key) ||
            !unescape(trim(line.substr(eq + 1)), value)) {
            why = message(Message::ini_bad_escape, {where});
            return false;
        }
        sections[*section][key] = std::move(value);  // a repeated key: the last one wins
    }
    // A section header alone stores nothing.
    for (auto it = sections.begin(); it != sections.end();)
        it = it->second.empty() ? sections.erase(it) : std::next(it);
    out = std::move(sections);
    return true;
}

// Sections and keys come out in map order, with a blank line between sections. A section without
// keys is skipped, just as the parser drops it, so both sides agree.
std::string ini_serialize(const IniSections& sections) {
    std::string out;
    for (const auto& [name, keys] : sections) {
        if (keys.empty()) continue;
        if (!out.empty()) out += '\n';
        out += '[' + escape(name, Part::section) + "]\n";
        for (const auto& [key, value] : keys)
            out += escape(key, Part::key) + '=' + escape(value, Part::value) + '\n';
    }
    return out;
}

namespace {

bool plain_file_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Names that are not plain file names are percent-encoded. A plain name never holds '%', and
// "%" alone (the empty name) is no encoding of anything else, so distinct names stay distinct.
}  // namespace

// "ZOR/1" becomes "ZOR%2F1.ini", and the empty name "%.ini". A leading dot is encoded too, so ".."
// gives "%2E..ini".
std::string ini_file_name_for(const std::string& application) {
    bool plain = !application.empty() && application[0] != '.';
    for (char c : application) plain = plain && plain_file_name_char(c);
    if (plain) return application + ".ini";
    std::string out = application.empty() ? "%" : "";
    for (std::size_t i = 0; i < application.size(); ++i) {
        const char c = application[i];
        if (plain_file_name_char(c) && !(i == 0 && c == '.')) {
            out += c;
        } else {
            // Room for "%", two digits and the closing NUL. The cast keeps a negative char from
            // printing as more than two digits.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        }
    }
    return out + ".ini";
}

}  // namespace zor
