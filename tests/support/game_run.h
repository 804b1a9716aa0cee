// The whole game run by the headless driver in this process, its dumps a line each.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/zor_application.h"
#include "platform/headless/headless_driver.h"
#include "tests/support/scratch_folder.h"

namespace zor::testing {

struct GameRun {
    int status;
    std::vector<std::string> dumps;
    std::string err;
};

// Seeded with 5, on a fresh store of its own.
inline GameRun run_game(const std::string& script) {
    ScratchFolder store;
    ZorApplication app;
    HeadlessOptions options;
    options.seed = 5;
    options.store_dir = store.path();
    options.program_folder = ZOR_MEDIA_DIR;
    std::istringstream in(script);
    std::ostringstream out, err;
    GameRun r;
    r.status = run_headless(app, options, in, out, err);
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) r.dumps.push_back(l);
    r.err = err.str();
    return r;
}

}  // namespace zor::testing
