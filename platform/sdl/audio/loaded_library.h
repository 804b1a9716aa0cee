// A shared library reached only if the process has it already: never loaded here, so a hook
// into a library that is absent costs nothing and changes nothing.
#pragma once

namespace zor {

// The library's handle, or null where it is not in the process or no shared library is.
void* loaded_library(const char* soname);
// Null with a null library or where the symbol is absent.
void* library_symbol(void* library, const char* name);
// Gives back a handle from `loaded_library`; null is allowed.
void release_library(void* library);

}  // namespace zor
