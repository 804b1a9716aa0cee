#include "platform/sdl/audio/loaded_library.h"

// A page links no shared library, so there is nothing to look up there.
#if __has_include(<dlfcn.h>) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define ZOR_HAVE_DLFCN 1
#endif

namespace zor {

void* loaded_library(const char* soname) {
#ifdef ZOR_HAVE_DLFCN
    return dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
#else
    (void)soname;
    return nullptr;
#endif
}

void* library_symbol(void* library, const char* name) {
#ifdef ZOR_HAVE_DLFCN
    return library ? dlsym(library, name) : nullptr;
#else
    (void)library;
    (void)name;
    return nullptr;
#endif
}

void release_library(void* library) {
#ifdef ZOR_HAVE_DLFCN
    if (library) dlclose(library);
#else
    (void)library;
#endif
}

}  // namespace zor
