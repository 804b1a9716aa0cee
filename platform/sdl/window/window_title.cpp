/*
 * Sets the title through SDL and, where X11 is built in and in use, then rewrites WM_NAME in the
 * first encoding that can hold the text: the Japanese compound text, Xlib's own conversion, or
 * plain UTF-8.
 */
#include "platform/sdl/window/window_title.h"

#include <optional>

#include "platform/sdl/window/compound_text.h"

#ifdef ZOR_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace zor {
namespace {

#ifdef ZOR_HAVE_X11
void set_wm_name(SDL_Window* window, const std::string& utf8) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the version is filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    const auto write = [&](const char* type, const std::string& bytes) {
        XChangeProperty(display, xwindow, XA_WM_NAME, XInternAtom(display, type, False), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size()));
    };
    char* list[] = {const_cast<char*>(utf8.c_str())};
    XTextProperty text{};
    // An escape byte switches character sets in compound text; without one the bytes are typed
    // STRING.
    if (const std::optional<std::string> japanese = japanese_compound_text(utf8)) {
        // Xlib's own conversion picks Chinese sets for kana outside a Japanese locale.
        write(japanese->find('\x1b') == std::string::npos ? "STRING" : "COMPOUND_TEXT", *japanese);
    } else if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text) == Success) {
        XSetTextProperty(display, xwindow, &text, XA_WM_NAME);
        XFree(text.value);
    } else {
        // A character compound text cannot hold: the bytes typed as what they are.
        write("UTF8_STRING", utf8);
    }
    // Xlib buffers requests; this sends them now.
    XFlush(display);
}
#endif

}  // namespace

void set_window_title(SDL_Window* window, const std::string& utf8) {
    SDL_SetWindowTitle(window, utf8.c_str());
#ifdef ZOR_HAVE_X11
    // Must follow SDL's call, which writes WM_NAME itself and would replace this one.
    set_wm_name(window, utf8);
#endif
}

}  // namespace zor
