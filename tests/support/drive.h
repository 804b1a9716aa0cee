// The headless driver run in this process on the platform's test screen, with its output
// split into lines.
#pragma once

#include <istream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_driver.h"
#include "tests/support/test_form.h"

namespace zor::testing {

// status is what run_headless returned. lines holds the standard output, while err stays one
// unsplit string.
struct Outcome {
    int status;
    std::vector<std::string> lines;
    std::string err;
};

// Blocks until run_headless returns, and only then splits the output, so a script cannot react to
// what the driver prints. An empty program_folder is replaced by ZOR_MEDIA_DIR; a folder set by
// the caller is kept.
inline Outcome drive(std::istream& in, HeadlessOptions options = {}) {
    TestApplication app;
    std::ostringstream out, err;
    if (options.program_folder.empty()) options.program_folder = ZOR_MEDIA_DIR;
    Outcome o;
    o.status = run_headless(app, options, in, out, err);
    std::istringstream lines(out.str());
    // getline drops the newline, so "a\nb\n" and "a\nb" both give two lines, and empty output
    // gives none.
    for (std::string l; std::getline(lines, l);) o.lines.push_back(l);
    o.err = err.str();
    return o;
}

inline Outcome drive(const std::string& script, HeadlessOptions options = {}) {
    std::istringstream in(script);
    return drive(in, std::move(options));
}

inline bool has(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

}  // namespace zor::testing
