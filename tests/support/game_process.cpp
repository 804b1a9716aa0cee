/*
 * Runs the game as a child process with its standard input and output on pipes, which this side
 * holds as the stdio streams to_ and from_. A constructor that fails to make a pipe or the process
 * closes what it had opened and returns before child_ is set. finish() closes both streams before
 * it waits, since the end of its input is what tells the child to stop. It then sets child_ to -1,
 * so that later calls, the destructor's among them, only give back the stored status.
 */
#include "tests/support/game_process.h"

#include "tests/support/run_command.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/os/windows/system_text.h"
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zor::testing {
namespace {

#ifdef _WIN32
// One argument as the C runtime splits a command line: quoted, with its quotes and the
// backslashes before them escaped.
std::wstring quoted(const std::string& argument) {
    std::wstring out = L"\"";
    const std::wstring wide = wide_text(argument);
    std::size_t backslashes = 0;
    for (const wchar_t c : wide) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes matter only before a quote: one backslash and a quote come out as three
        // backslashes and the quote, while the one in C:\x stays single.
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // Trailing backslashes are doubled, or the last would escape the closing quote.
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}
#endif

}  // namespace

GameProcess::GameProcess(const std::vector<std::string>& arguments, const std::string& error_file) {
#ifdef _WIN32
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE in_read, in_write, out_read, out_write;
    if (!CreatePipe(&in_read, &in_write, &inherited, 0)) return;
    if (!CreatePipe(&out_read, &out_write, &inherited, 0)) {
        CloseHandle(in_read);
        CloseHandle(in_write);
        return;
    }
    // The child inherits only its own ends, so that a later copy holds none of this one's.
    SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    std::wstring line = quoted(game_program());
    for (const std::string& a : arguments) line += L" " + quoted(a);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = in_read;
    start.hStdOutput = out_write;
    const HANDLE error =
        error_file.empty()
            ? INVALID_HANDLE_VALUE
            : CreateFileW(wide_text(error_file).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    start.hStdError = error != INVALID_HANDLE_VALUE ? error : GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    // With no program name given, Windows takes the program from the first quoted word of the
    // line. The line must be writable, as CreateProcessW may change it.
    const bool made = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                     nullptr, &start, &process);
    // Closed whether or not the process was made: while out_write stayed open here, reading from_
    // would never reach its end.
    CloseHandle(in_read);
    CloseHandle(out_write);
    if (error != INVALID_HANDLE_VALUE) CloseHandle(error);
    if (!made) {
        CloseHandle(in_write);
        CloseHandle(out_read);
        return;
    }
    CloseHandle(process.hThread);
    child_ = static_cast<long>(reinterpret_cast<std::intptr_t>(process.hProcess));
    // The streams take over the pipe handles, so fclose is all that closes them.
    to_ = _fdopen(_open_osfhandle(reinterpret_cast<std::intptr_t>(in_write), _O_WRONLY), "wb");
    from_ = _fdopen(_open_osfhandle(reinterpret_cast<std::intptr_t>(out_read), _O_RDONLY), "rb");
#else
    int in[2], out[2];
    // Close-on-exec: a later copy must not hold this one's input open.
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    std::vector<char*> argv{const_cast<char*>(ZOR_GAME_EXE)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The copies dup2 makes do not carry close-on-exec, so they survive execv while the pipe's
        // own descriptors close.
        dup2(in[0], 0);
        dup2(out[1], 1);
        if (!error_file.empty()) {
            const int error = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (error < 0) _exit(127);
            dup2(error, 2);
        }
        execv(ZOR_GAME_EXE, argv.data());
        // A program that could not be run shows up only as status 127 from finish(), as the fork
        // itself succeeded. _exit keeps the child from flushing stdio buffers copied from the
        // parent.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (pid < 0) {
        close(in[1]);
        close(out[0]);
        return;
    }
    child_ = pid;
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
#endif
}

void GameProcess::close_input() {
    // from_ stays open, so the child's last output can still be read after its input ends.
    if (to_) std::fclose(to_);
    to_ = nullptr;
}

GameProcess::~GameProcess() {
    finish();
}

int GameProcess::finish() {
    if (child_ == -1) return status_;
    if (to_) std::fclose(to_);
    if (from_) std::fclose(from_);
    to_ = from_ = nullptr;
#ifdef _WIN32
    const HANDLE process = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(child_));
    DWORD code = 128;
    // Its input closed, the driver ends; a child that does not is a failure, not a hang.
    if (WaitForSingleObject(process, 60000) != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &code))
        code = 128;
    CloseHandle(process);
    status_ = static_cast<int>(code);
#else
    int status = 0;
    waitpid(static_cast<pid_t>(child_), &status, 0);
    // Death by a signal gives 128 whatever the signal was.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
#endif
    child_ = -1;
    return status_;
}

}  // namespace zor::testing
