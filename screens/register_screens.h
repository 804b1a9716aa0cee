// The screens outside the arena: title, mode select, options, high scores, help.
#pragma once

namespace zor {

class Host;
class SpriteBank;
struct Module1;

// Registers Form1, Form2, Form3, Form7 and the help screen with the host.
void register_front_end(Host& host, Module1& shared, SpriteBank& bank);

}  // namespace zor
