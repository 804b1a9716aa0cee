/*
 * Runs a program, or on POSIX a function in a forked copy of the test, with pipes on its standard
 * input and output. When a pipe or the process cannot be made, the constructor returns early and
 * leaves both streams null and child_ at -1, so later calls answer without waiting. Waiting goes
 * through reap(), which collects the exit status once and sets child_ back to -1. kill() and
 * finish() build on it, and the destructor calls finish().
 */
#include "tests/support/child_process.h"

#include <cstdint>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <map>

#include "platform/os/windows/system_text.h"
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#endif

namespace zor::testing {
namespace {

#ifdef _WIN32
// The exit code a kill gives, as a process ended by SIGKILL reads in a POSIX shell.
constexpr UINT kKilledCode = 137;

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
        // Backslashes are special only before a quote: one backslash and a quote become three
        // backslashes and the quote, while the one in C:\dir stays single.
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

// The test's environment with `changes` made, as CreateProcessW takes it: sorted, each
// "NAME=value" ended by a 0, the block by another.
std::wstring environment_block(const ChildOptions& options) {
    // Windows' names are case-blind; the block is sorted so.
    struct Blind {
        // Path and PATH are one key here, so a change replaces or removes the inherited variable
        // whatever its case.
        bool operator()(const std::wstring& a, const std::wstring& b) const {
            return _wcsicmp(a.c_str(), b.c_str()) < 0;
        }
    };
    std::map<std::wstring, std::wstring, Blind> variables;
    wchar_t* const all = GetEnvironmentStringsW();
    // Entries lie end to end, each closed by a 0; an empty entry ends the block.
    for (const wchar_t* p = all; *p; p += wcslen(p) + 1) {
        const std::wstring entry = p;
        const std::size_t equals = entry.find(L'=', 1);  // "=C:=C:\..." names start with '='
        if (equals != std::wstring::npos)
            variables[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    FreeEnvironmentStringsW(all);
    for (const auto& [name, value] : options.environment) {
        if (value)
            variables[wide_text(name)] = wide_text(*value);
        else
            variables.erase(wide_text(name));
    }
    std::wstring block;
    for (const auto& [name, value] : variables) block += name + L"=" + value + L'\0';
    return block + L'\0';
}
#endif

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const ChildOptions& options) {
#ifdef _WIN32
    // Handles made with this are inheritable: both ends of both pipes at first, and the files
    // opened for the child.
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
    // CreateProcessW gets no separate application name below, so the program is the first word of
    // the line, quoted to keep a path with spaces whole.
    std::wstring line = quoted(program);
    for (const std::string& a : arguments) line += L" " + quoted(a);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = in_read;
    start.hStdOutput = out_write;
    // An empty name and a file that cannot be opened both give INVALID_HANDLE_VALUE; the child
    // then keeps the test's error stream or the pipe.
    const auto file_for_child = [&](const std::string& name) {
        return name.empty()
                   ? INVALID_HANDLE_VALUE
                   : CreateFileW(wide_text(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                 &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE error = file_for_child(options.error_file);
    const HANDLE output = file_for_child(options.output_file);
    start.hStdError = error != INVALID_HANDLE_VALUE ? error : GetStdHandle(STD_ERROR_HANDLE);
    if (output != INVALID_HANDLE_VALUE) start.hStdOutput = output;
    const std::wstring working_folder = wide_text(options.working_folder);
    std::wstring environment;
    // Left empty when nothing changes: a null block then hands on the test's own environment.
    if (!options.environment.empty()) environment = environment_block(options);
    PROCESS_INFORMATION process{};
    const bool made =
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                       environment.empty() ? nullptr : environment.data(),
                       working_folder.empty() ? nullptr : working_folder.c_str(), &start, &process);
    // The child has its own copies by now. If the test kept out_write, its reads would never reach
    // end of file, even after the child had ended.
    CloseHandle(in_read);
    CloseHandle(out_write);
    if (error != INVALID_HANDLE_VALUE) CloseHandle(error);
    if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
    if (!made) {
        CloseHandle(in_write);
        CloseHandle(out_read);
        return;
    }
    CloseHandle(process.hThread);
    // Windows handles have only 32 significant bits, so the value fits a long and is widened again
    // before use.
    child_ = static_cast<long>(reinterpret_cast<std::intptr_t>(process.hProcess));
    id_ = static_cast<long>(process.dwProcessId);
    // Each stream now owns its pipe handle, and fclose closes both; no CloseHandle may follow.
    to_ = _fdopen(_open_osfhandle(reinterpret_cast<std::intptr_t>(in_write), _O_WRONLY), "wb");
    from_ = _fdopen(_open_osfhandle(reinterpret_cast<std::intptr_t>(out_read), _O_RDONLY), "rb");
#else
    // The pointers borrow the caller's strings, and execvp needs a null after the last one.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    fork_child(options, [&] {
        // Returns only on failure; the child then exits with 127, as a shell does for a command it
        // cannot find.
        execvp(argv[0], argv.data());
        return 127;
    });
#endif
}

#ifndef _WIN32
ChildProcess::ChildProcess(const std::function<int()>& body, const ChildOptions& options) {
    fork_child(options, body);
}

// Both POSIX constructors end here. In the child a file that cannot be opened gives status 127 and
// a working folder that cannot be entered 126; otherwise the status is what `run` returns.
void ChildProcess::fork_child(const ChildOptions& options, const std::function<int()>& run) {
    int in[2], out[2];
    // Close-on-exec: a later copy must not hold this one's input open.
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    // What the test has buffered is written once, not again by the child.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The copies made by dup2 are not close-on-exec, so descriptors 0 and 1 survive execvp
        // while the original pipe ends close.
        dup2(in[0], 0);
        dup2(out[1], 1);
        // A forked body runs on without exec: the test's ends would keep its input open.
        close(in[1]);
        close(out[0]);
        const auto to_file = [](const std::string& name, int fd) {
            if (name.empty()) return;
            const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (file < 0) _exit(127);
            dup2(file, fd);
        };
        // Done after the pipe took descriptor 1, so that a named output file replaces it, and
        // before chdir, so that relative names start from the test's folder.
        to_file(options.error_file, 2);
        to_file(options.output_file, 1);
        if (!options.working_folder.empty() && chdir(options.working_folder.c_str()) != 0)
            _exit(126);
        for (const auto& [name, value] : options.environment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        const int status = run();
        // _exit flushes no stdio buffers and skips the exit handlers and static destructors copied
        // from the test, so what the body printed has to be written here.
        std::fflush(nullptr);
        _exit(status);
    }
    close(in[0]);
    close(out[1]);
    if (pid < 0) {
        close(in[1]);
        close(out[0]);
        return;
    }
    child_ = id_ = pid;
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
}
#endif

// Clearing to_ keeps finish() from closing the stream twice; it also makes started() false from
// here on.
void ChildProcess::close_input() {
    if (to_) std::fclose(to_);
    to_ = nullptr;
}

// Asks the pipe itself: bytes that an earlier read already drew into from_'s buffer do not count.
bool ChildProcess::answered() const {
    if (!from_) return false;
#ifdef _WIN32
    DWORD waiting = 0;
    const HANDLE pipe = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(from_)));
    return PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0;
#else
    pollfd ready{fileno(from_), POLLIN, 0};
    return poll(&ready, 1, 0) == 1;
#endif
}

bool ChildProcess::answers_within(std::chrono::milliseconds limit) const {
    if (!from_) return false;
#ifdef _WIN32
    const auto until = std::chrono::steady_clock::now() + limit;
    // The pipe is asked before the clock, so a limit of 0 still looks once.
    while (!answered()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        Sleep(1);
    }
    return true;
#else
    pollfd ready{fileno(from_), POLLIN, 0};
    return poll(&ready, 1, static_cast<int>(limit.count())) == 1;
#endif
}

// False means the child still runs and nothing was recorded, so the call can be repeated with a
// new limit.
bool ChildProcess::reap(std::chrono::milliseconds limit) {
    if (child_ == -1) return true;
#ifdef _WIN32
    const HANDLE process = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(child_));
    if (WaitForSingleObject(process, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0)
        return false;
    DWORD code = 128;
    if (!GetExitCodeProcess(process, &code)) code = 128;
    // What exited by itself before the kill came keeps its own code.
    killed_ = killed_ && code == kKilledCode;
    // A kill's 137 is reported as 128, the same as a child ended by a signal on POSIX.
    if (killed_) code = 128;
    CloseHandle(process);
    status_ = static_cast<int>(code);
#else
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG waitpid gives 0 while the child runs, hence the short sleeps between tries.
    while (waitpid(static_cast<pid_t>(child_), &status, WNOHANG) != child_) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child that exits with 3 gives 3, and killed_ is cleared even if a kill came just too late;
    // one ended by SIGKILL gives 128.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    killed_ = killed_ && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
#endif
    // The system may now give the id to another process, so it must not be signalled or waited for
    // again.
    child_ = -1;
    return true;
}

bool ChildProcess::ended_within(std::chrono::milliseconds limit) {
    return reap(limit);
}

// Sets killed_ only provisionally: reap() clears it when the status shows that the child had ended
// by itself.
void ChildProcess::kill() {
    if (child_ == -1) return;
#ifdef _WIN32
    killed_ =
        TerminateProcess(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(child_)), kKilledCode);
#else
    killed_ = ::kill(static_cast<pid_t>(child_), SIGKILL) == 0;
#endif
    // A killed process ends at once; the bound only keeps a wrong kill from hanging the test.
    reap(std::chrono::seconds(10));
}

ChildProcess::~ChildProcess() {
    finish();
}

// Closing the input first lets a child that reads to end of file stop by itself. Output not yet
// read is lost, so read it before this call. Once the child is reaped, another call just gives the
// stored status.
int ChildProcess::finish(std::chrono::milliseconds limit) {
    if (to_) std::fclose(to_);
    if (from_) std::fclose(from_);
    to_ = from_ = nullptr;
    if (!reap(limit)) {
        kill();
        killed_ = false;  // it did not end by itself: a failure, not a kill asked for
        status_ = 128;
    }
    return status_;
}

std::string this_program() {
#ifdef _WIN32
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, 32768);
    // A length equal to the buffer's means the path was cut short, so it is dropped.
    return length == 0 || length == 32768 ? std::string() : utf8_text(path);
#else
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink writes no closing 0; the length alone bounds the string.
    return length <= 0 ? std::string() : std::string(path, static_cast<std::size_t>(length));
#endif
}

}  // namespace zor::testing
