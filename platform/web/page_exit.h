// The end of the program in the page: the runtime is ended for good, whatever still holds it
// (a sleep the loop yielded in, the audio's timers), so the page hears of it (its onExit).
#pragma once

namespace zor {

[[noreturn]] void end_page_program(int status);

}  // namespace zor
