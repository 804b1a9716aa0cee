/*
 * Gives std::cerr a log file to write to when the process has no standard error, and shows the
 * last logged line in a message box when the program ends with a non-zero status. route_messages
 * must run first, as it installs the buffer that finish_messages reads through g_log; if it
 * installed none, finish_messages merely hands the status back.
 */
#include "platform/os/message_sink.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <streambuf>

#include "platform/os/file_system.h"
#include "platform/os/paths.h"
#include "platform/os/windows/system_text.h"

namespace zor {
namespace {

// Appends each message to the log as it comes and keeps the last whole line.
class LogBuffer : public std::streambuf {
public:
    explicit LogBuffer(int fd) : fd_(fd) {}
    const std::string& last_line() const { return last_; }

protected:
    // No put area is ever set, so each character written to the stream arrives here. The line is
    // gathered in line_ and written with its newline in one call; text without a newline yet stays
    // in memory.
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        line_ += byte;
        if (byte == '\n') {
            _write(fd_, line_.data(), static_cast<unsigned>(line_.size()));
            line_.pop_back();
            // Blank lines are logged but do not replace last_: after "a\n\n" it is still "a".
            if (!line_.empty()) last_ = line_;
            line_.clear();
        }
        return c;
    }

private:
    int fd_;
    std::string line_, last_;
};

LogBuffer* g_log = nullptr;

// A program started from a shortcut has no standard error at all.
bool nobody_reads_errors() {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    return error == nullptr || error == INVALID_HANDLE_VALUE;
}

}  // namespace

void route_messages(const std::string& folder) {
    // A second call changes nothing, and a process that has a standard error keeps it.
    if (g_log || folder.empty() || !nobody_reads_errors()) return;
    std::string why;
    if (!make_folders(folder, why)) return;
    const std::wstring path = wide_text(join_path(folder, "zorubaton.log"));
    const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_APPEND | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0) return;
    // Static because std::cerr and g_log go on pointing at it after this function returns.
    static LogBuffer log(fd);
    g_log = &log;
    std::cerr.rdbuf(g_log);
    std::cerr.clear();
}

int finish_messages(int status) {
    if (g_log && status != 0 && !g_log->last_line().empty())
        MessageBoxW(nullptr, wide_text(g_log->last_line()).c_str(), L"ゾルバトン",
                    MB_OK | MB_ICONERROR);
    return status;
}

}  // namespace zor
