// What Xlib does with an error from the X server, for the errors a window that has just gone
// brings about.
#pragma once

namespace zor {

// SDL wakes its wait for events with a message to the window sent on a second connection; one
// still under way as the window goes (the program ending) comes back as BadWindow, which
// Xlib's own handler answers by ending the program with status 1. Every other error goes to
// the handler there was. Called before SDL opens the display, so that SDL's own handler, and
// the one it puts back as it closes, pass that error here.
void let_late_window_messages_pass();

}  // namespace zor
