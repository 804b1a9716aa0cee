// SDL keycodes to the virtual key codes the forms receive: one table.
#pragma once

#include <SDL.h>

namespace zor {

// 0 for a key the forms never see.
int virtual_key_from_sdl(SDL_Keycode key);
int shift_state_from_sdl(Uint16 mod);

}  // namespace zor
