/*
 * Replaces ALSA's error handler with an empty one for as long as the object lives.
 */
#include "platform/sdl/audio/alsa_hooks.h"

#include <cstdlib>
#include <cstring>

#include "platform/sdl/audio/loaded_library.h"

namespace zor {
namespace {

void ignore(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

QuietAlsaWhileOpening::QuietAlsaWhileOpening() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Returning here leaves both members null, so the destructor changes nothing.
    if (driver && *driver && std::strcmp(driver, "alsa") != 0) return;
    library_ = loaded_library("libasound.so.2");
    set_ = reinterpret_cast<SetHandler>(library_symbol(library_, "snd_lib_error_set_handler"));
    if (set_) set_(&ignore);
}

QuietAlsaWhileOpening::~QuietAlsaWhileOpening() {
    // The handler is reset before the library is released, as set_ points into it.
    if (set_) set_(nullptr);
    release_library(library_);
}

}  // namespace zor
