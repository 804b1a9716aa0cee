#include "platform/web/page_exit.h"

#include <emscripten.h>

#include <cstdlib>

namespace zor {

void end_page_program(int status) {
    emscripten_force_exit(status);
    std::abort();  // not reached: force_exit unwinds out of the program
}

}  // namespace zor
