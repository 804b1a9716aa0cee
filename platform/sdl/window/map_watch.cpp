#include "platform/sdl/window/map_watch.h"

// Only X11 waits for the server to map a window; the page and Windows show it at once (and the
// page has no threads to watch with).
#if defined(__linux__)
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/formats/port_messages.h"

namespace zor {
namespace {

std::atomic<int> g_signal{0};
struct sigaction g_old_term, g_old_int;

void note_signal(int sig) {
    g_signal.store(sig);
    // SDL's own handler still gets it, for the event it queues once the wait is over.
    const struct sigaction& old = sig == SIGTERM ? g_old_term : g_old_int;
    if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN &&
        old.sa_handler != nullptr)
        old.sa_handler(sig);
}

void say(const std::string& text) {
    const ssize_t ignored = write(STDERR_FILENO, text.data(), text.size());
    (void)ignored;
}

}  // namespace

MapWatch::MapWatch(std::chrono::milliseconds limit) {
    g_signal.store(0);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &g_old_term);
    sigaction(SIGINT, &action, &g_old_int);
    thread_ = std::thread([this, limit] { watch(limit); });
}

MapWatch::~MapWatch() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    done_cv_.notify_one();
    thread_.join();
    sigaction(SIGTERM, &g_old_term, nullptr);
    sigaction(SIGINT, &g_old_int, nullptr);
    // A signal that came meanwhile reaches the loop as SDL's quit event, as any other does.
}

void MapWatch::watch(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock<std::mutex> lock(mutex_);
    // The signal is looked at often: a handler may not take the lock to wake this thread.
    while (!done_) {
        if (g_signal.load() != 0) _exit(0);
        if (std::chrono::steady_clock::now() >= deadline) {
            say("zorubaton: " +
                message(Message::window_not_shown, {std::to_string(limit.count())}) + "\n");
            _exit(1);
        }
        done_cv_.wait_for(lock, std::chrono::milliseconds(5));
    }
}

}  // namespace zor

#else

namespace zor {

MapWatch::MapWatch(std::chrono::milliseconds) {}
MapWatch::~MapWatch() = default;

}  // namespace zor

#endif
