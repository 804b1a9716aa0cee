// A request to an X window another connection has just destroyed, as SDL's wakeup message can
// be at a program's end, made in a child process so that an error that ends it is seen.
#pragma once

#include <string>

namespace zor::testing {

enum class GoneWindowRequest { SendEvent, MapWindow };

// The child's exit status (0: it lived on; Xlib's own handler exits with 1), or -1 when it
// did not end within a minute. `let_pass` installs the program's handler first.
int status_after_request_to_gone_window(const std::string& display, GoneWindowRequest request,
                                        bool let_pass);

}  // namespace zor::testing
