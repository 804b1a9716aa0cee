/*
 * Builds JSON by appending text to one string as the calls arrive, with no tree in between. Keys,
 * values and opening brackets first pass through separate(), which decides whether a comma is due
 * from a stack with one flag per open container. The caller keeps the structure: every begin needs
 * its end, and inside an object a key comes before each value. Floating-point numbers are written
 * with the fewest significant digits that read back to the same value.
 */
#include "platform/formats/json_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/formats/utf8.h"

namespace zor {

// Bytes that are not UTF-8 (a hand-edited settings file may hold any) show as U+FFFD, so the
// dump stays valid JSON.
std::string json_escape(const std::string& s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            const size_t n = utf8_sequence_length(s, i);
            if (n == 0) {
                // Only this one byte is replaced and the scan goes on at the next, so two stray
                // bytes give two marks.
                out += "\\ufffd";
            } else {
                out.append(s, i, n);
                // The loop's own ++i steps over the last byte: a three-byte sequence adds 2 here.
                i += n - 1;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

std::string shortest_float_text(float f) {
    // JSON has no spelling for NaN or infinity.
    if (!std::isfinite(f)) return "null";
    char buf[32];
    // Nine significant digits are enough to tell any two floats apart, so a match comes by then:
    // 0.1f stops at one digit, 16777216 needs eight.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    std::string s = buf;
    // %g may choose an exponent even for an integral value (1e+03): spell those out.
    if (s.find('e') != std::string::npos && std::fabs(f) < 1e15f && std::trunc(f) == f) {
        // The 1e15 bound keeps this within fifteen digits and a sign, which fits buf.
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(f));
        s = buf;
    }
    return s;
}

std::string shortest_double_text(double d) {
    if (!std::isfinite(d)) return "null";
    char buf[40];
    // A double can need up to seventeen digits.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    std::string s = buf;
    if (s.find('e') != std::string::npos && std::fabs(d) < 1e15 && std::trunc(d) == d) {
        std::snprintf(buf, sizeof buf, "%.0f", d);
        s = buf;
    }
    return s;
}

// Right after a key no comma is due, as key() has already dealt with it. In an array of 1 and 2,
// the first value clears the flag and the second finds it cleared and adds the comma.
void JsonWriter::separate() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::begin_object() {
    separate();
    out_ += '{';
    // Pushed after separate(), which must still see the outer container's flag.
    first_.push_back(true);
    return *this;
}
JsonWriter& JsonWriter::end_object() {
    out_ += '}';
    first_.pop_back();
    return *this;
}
JsonWriter& JsonWriter::begin_array() {
    separate();
    out_ += '[';
    first_.push_back(true);
    return *this;
}
JsonWriter& JsonWriter::end_array() {
    out_ += ']';
    first_.pop_back();
    return *this;
}
JsonWriter& JsonWriter::key(const std::string& k) {
    separate();
    out_ += json_escape(k);
    out_ += ':';
    after_key_ = true;
    return *this;
}
JsonWriter& JsonWriter::value(const std::string& s) {
    separate();
    out_ += json_escape(s);
    return *this;
}
JsonWriter& JsonWriter::value(bool b) {
    separate();
    out_ += b ? "true" : "false";
    return *this;
}
JsonWriter& JsonWriter::value(int32_t i) {
    return value(int64_t{i});
}
JsonWriter& JsonWriter::value(int64_t i) {
    separate();
    out_ += std::to_string(i);
    return *this;
}
JsonWriter& JsonWriter::value(uint64_t i) {
    separate();
    out_ += std::to_string(i);
    return *this;
}
JsonWriter& JsonWriter::value(float f) {
    separate();
    out_ += shortest_float_text(f);
    return *this;
}
JsonWriter& JsonWriter::value(double d) {
    separate();
    out_ += shortest_double_text(d);
    return *this;
}
JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

}  // namespace zor
