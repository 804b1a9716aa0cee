// Setting the environment the code under test reads, the same way on every system.
#pragma once

#include <cstdlib>
#include <string>

namespace zor::testing {

// Sets `name`, or leaves a value already there when `replace` is false.
inline void set_env(const std::string& name, const std::string& value, bool replace = true) {
    if (!replace && std::getenv(name.c_str())) return;
#ifdef _WIN32
    _putenv_s(name.c_str(), value.c_str());
#else
    setenv(name.c_str(), value.c_str(), 1);
#endif
}

inline void unset_env(const std::string& name) {
#ifdef _WIN32
    // An empty value removes the variable there.
    _putenv_s(name.c_str(), "");
#else
    unsetenv(name.c_str());
#endif
}

}  // namespace zor::testing
