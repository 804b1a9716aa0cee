/*
 * Turns a key's written name into a code and a modifier mask, stripping modifier prefixes first
 * and then trying named keys, capital letters and decimal codes in turn.
 */
#include "platform/headless/key_names.h"

#include <cstdlib>
#include <map>

#include "platform/forms/keys.h"

namespace zor {

bool parse_key(std::string name, int& code, int& shift) {
    shift = 0;
    // Prefixes may come in any order: "Ctrl+Shift+F1" sets both bits and leaves "F1".
    for (;;) {
        if (name.rfind("Shift+", 0) == 0) {
            shift |= kShiftMask;
            name.erase(0, 6);
        } else if (name.rfind("Ctrl+", 0) == 0) {
            shift |= kCtrlMask;
            name.erase(0, 5);
        } else if (name.rfind("Alt+", 0) == 0) {
            shift |= kAltMask;
            name.erase(0, 4);
        } else {
            break;
        }
    }
    static const std::map<std::string, int> named = {
        {"Left", kKeyLeft},   {"Right", kKeyRight}, {"Up", kKeyUp},
        {"Down", kKeyDown},   {"F1", kKeyF1},       {"Return", kKeyReturn},
        {"Space", kKeySpace}, {"Tab", kKeyTab},     {"Escape", kKeyEscape},
    };
    if (const auto it = named.find(name); it != named.end()) {
        code = it->second;
        return true;
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        code = static_cast<unsigned char>(name[0]);
        return true;
    }
    // Five digits at most keep atoi within int; 65535 passes and 65536 is refused. "5" means code
    // 5, not the character '5'.
    if (!name.empty() && name.size() <= 5 &&
        name.find_first_not_of("0123456789") == std::string::npos) {
        code = std::atoi(name.c_str());
        return code <= 0xFFFF;
    }
    return false;
}

}  // namespace zor
