/*
 * Puts an Xlib error handler in front of the existing one, dropping a single kind of error and
 * forwarding the others.
 */
#include "platform/sdl/window/x11_errors.h"

#ifdef ZOR_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace zor {

#ifdef ZOR_HAVE_X11
namespace {

XErrorHandler earlier_handler = nullptr;

int on_x_error(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return earlier_handler ? earlier_handler(display, error) : 0;
}

}  // namespace

void let_late_window_messages_pass() {
    const XErrorHandler before = XSetErrorHandler(&on_x_error);
    // On a repeated call the handler found is on_x_error itself; storing it would make it call
    // itself endlessly.
    if (before != &on_x_error) earlier_handler = before;
}
#else
void let_late_window_messages_pass() {}
#endif

}  // namespace zor
