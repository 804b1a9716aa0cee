#include "screens/register_screens.h"

namespace zor {

void register_front_end(Host&, Module1&, SpriteBank&) {}

}  // namespace zor
