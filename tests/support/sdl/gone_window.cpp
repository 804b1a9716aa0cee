/*
 * Forks a child that destroys a window on one X connection and then makes a request to it on
 * another, and reports how the child ended. The handler is installed in the child alone, so the
 * test's own process keeps its own.
 */
#include "tests/support/sdl/gone_window.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "platform/sdl/window/x11_errors.h"
#include "tests/support/within.h"

namespace zor::testing {

int status_after_request_to_gone_window(const std::string& display, GoneWindowRequest request,
                                        bool let_pass) {
    const pid_t child = fork();
    if (child == 0) {
        if (let_pass) let_late_window_messages_pass();
        Display* owner = XOpenDisplay(display.c_str());
        Display* other = XOpenDisplay(display.c_str());
        if (!owner || !other) _exit(3);
        const Window window =
            XCreateSimpleWindow(owner, DefaultRootWindow(owner), 0, 0, 10, 10, 0, 0, 0);
        XSync(owner, False);
        XDestroyWindow(owner, window);
        // Requests on separate connections have no order between them; this wait makes sure the
        // window is gone before the other one names it.
        XSync(owner, False);
        if (request == GoneWindowRequest::SendEvent) {
            XEvent message{};
            message.xclient.type = ClientMessage;
            message.xclient.window = window;
            message.xclient.format = 8;
            XSendEvent(other, window, False, NoEventMask, &message);
        } else {
            XMapWindow(other, window);
        }
        // X errors arrive late, so this round trip brings any in before the child exits with 0.
        XSync(other, False);
        XCloseDisplay(other);
        XCloseDisplay(owner);
        _exit(0);
    }
    int status = 0;
    if (!within(std::chrono::seconds(60),
                [&] { return waitpid(child, &status, WNOHANG) == child; })) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return -1;
    }
    // A child ended by signal 11 gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace zor::testing
