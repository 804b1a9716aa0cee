// What the media generators share: reading a source of words, reporting errors by line, and
// writing the output so that a failed run never leaves half a file.
#pragma once

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace tool {

struct Error {
    int line;  // 0: about the source as a whole; -1: not about the source
    std::string message;
};

// A finite decimal number, or an error naming what it was meant to be.
inline double parse_real(const std::string& text, int line, const std::string& what) {
    double value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
        throw Error{line, what + ": '" + text + "' is not a number"};
    return value;
}

// The words of a line, up to a comment that starts with '#'.
inline std::vector<std::string> split_words(const std::string& raw) {
    std::vector<std::string> words;
    std::istringstream in(raw);
    std::string word;
    while (in >> word) {
        if (word[0] == '#') break;
        words.push_back(word);
    }
    return words;
}

inline void write_atomically(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw Error{-1, "cannot write " + tmp};
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(tmp, ignored);
            throw Error{-1, "error while writing " + tmp};
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        throw Error{-1, "cannot rename " + tmp + " to " + path + ": " + ec.message()};
    }
}

// main() of a generator: SOURCE OUT, the bytes made from the source, errors as FILE:LINE.
inline int run(const char* name, const char* out_kind, int argc, char** argv,
               const std::function<std::string(std::istream&)>& make) {
    if (argc != 3) {
        std::cerr << "usage: " << name << " SOURCE " << out_kind << "\n";
        return 1;
    }
    const std::string source = argv[1];
    try {
        std::ifstream in(source);
        if (!in) throw Error{0, "cannot open " + source};
        write_atomically(argv[2], make(in));
    } catch (const Error& e) {
        std::cerr << name << ":";
        if (e.line >= 0) std::cerr << " " << source << ":";
        if (e.line > 0) std::cerr << e.line << ":";
        std::cerr << " " << e.message << "\n";
        return 1;
    }
    return 0;
}

}  // namespace tool
