// Running the game program through the system's shell (sh, or cmd.exe on Windows) with its
// output redirected, and reading how it ended.
#pragma once

#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace zor::testing {

// The program's exit status; 128 and up when a signal ended it.
inline int run_command(const std::string& command) {
    const int raw = std::system(command.c_str());
#ifdef _WIN32
    return raw;
#else
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
#endif
}

// The game program's path as the shell takes it: under Wine the build's own paths are on Z:.
inline std::string game_program() {
    std::string path = ZOR_GAME_EXE;
#ifdef _WIN32
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    for (char& c : path)
        if (c == '/') c = '\\';
#endif
    return path;
}

}  // namespace zor::testing
