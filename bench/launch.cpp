// Runs a program the way a user starts it and measures it from outside: exec to the first
// presented frame (the program prints the monotonic clock when it presents it), CPU while it
// idles, peak resident memory, and how long it takes to end.
//
//   zor_launch [--idle SECONDS] -- PROGRAM ARGS...
//
// Without --idle the program is expected to end by itself after its first frame. With it, the
// program runs SECONDS more after a one-second settling, is sent SIGTERM (a close request),
// and the CPU it used in those SECONDS is reported. One line of key=value pairs on stdout.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

extern char** environ;

namespace {

double monotonic_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// User plus system CPU of a live process, in clock ticks; -1 when it cannot be read.
long cpu_ticks(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    std::FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    char buffer[4096];
    const size_t got = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[got] = 0;
    // Fields after the parenthesised name: state is field 3, utime 14, stime 15.
    const char* p = std::strrchr(buffer, ')');
    if (!p) return -1;
    long utime = 0, stime = 0;
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime) !=
        2)
        return -1;
    return utime + stime;
}

void sleep_ms(double ms) {
    timespec t{static_cast<time_t>(ms / 1000),
               static_cast<long>(static_cast<long>(ms) % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // The first-frame line it looks for is the one the program writes in English.
    setenv("LC_ALL", "C", 1);
    double idle_s = 0;
    int first = 1;
    for (; first < argc; ++first) {
        if (!std::strcmp(argv[first], "--idle") && first + 1 < argc) {
            idle_s = std::atof(argv[++first]);
        } else if (!std::strcmp(argv[first], "--")) {
            ++first;
            break;
        } else {
            break;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: zor_launch [--idle SECONDS] -- PROGRAM ARGS...\n");
        return 2;
    }
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const double started = monotonic_ms();
    if (posix_spawnp(&pid, argv[first], &actions, nullptr, argv + first, environ) != 0) {
        std::fprintf(stderr, "zor_launch: cannot start %s\n", argv[first]);
        return 1;
    }
    close(pipe_fds[1]);
    std::FILE* err = fdopen(pipe_fds[0], "r");

    // The first-frame line; every other line the program prints is passed on, counted. A
    // program that reports no first frame (an older build left running) is given 3 s.
    double first_frame = -1, from_main = -1;
    int other_lines = 0;
    char line[4096];
    for (;;) {
        pollfd ready{pipe_fds[0], POLLIN, 0};
        const int wait_ms = idle_s > 0 ? static_cast<int>(started + 3000 - monotonic_ms()) : -1;
        if (idle_s > 0 && (wait_ms <= 0 || poll(&ready, 1, wait_ms) <= 0)) break;
        if (!std::fgets(line, sizeof line, err)) break;
        if (const char* p = std::strstr(line, "first frame presented ")) {
            const char* at = std::strstr(line, "monotonic ");
            // Without the program's own clock reading, the moment the line arrives.
            first_frame = (at ? std::atof(at + 10) : monotonic_ms()) - started;
            from_main = std::atof(p + 22);
            break;
        }
        ++other_lines;
        std::fputs(line, stderr);
    }
    const double framed = monotonic_ms();
    double cpu_pct = -1;
    double asked_to_end = framed;
    if (idle_s > 0) {
        sleep_ms(1000);
        const long before = cpu_ticks(pid);
        const double t0 = monotonic_ms();
        sleep_ms(idle_s * 1000);
        const long after = cpu_ticks(pid);
        const double t1 = monotonic_ms();
        if (before >= 0 && after >= 0)
            cpu_pct = 100.0 * (after - before) / sysconf(_SC_CLK_TCK) / ((t1 - t0) / 1000);
        asked_to_end = monotonic_ms();
        kill(pid, SIGTERM);
    }
    while (std::fgets(line, sizeof line, err)) {
        ++other_lines;
        std::fputs(line, stderr);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double ended = monotonic_ms();
    std::printf(
        "first_frame_ms=%.1f from_main_ms=%.1f exit_ms=%.1f cpu_pct=%.2f max_rss_kb=%ld status=%d "
        "other_stderr_lines=%d\n",
        first_frame, from_main, ended - asked_to_end, cpu_pct, usage.ru_maxrss,
        WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), other_lines);
    return 0;
}
