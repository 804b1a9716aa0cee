// Windows speaks UTF-16 and its own error codes; the rest of the program speaks UTF-8 and errno.
#pragma once

#include <string>

namespace zor {

std::wstring wide_text(const std::string& utf8);
std::string utf8_text(const wchar_t* wide);

// Sets errno to the nearest POSIX meaning of the thread's last Windows error.
void errno_from_last_error();

}  // namespace zor
