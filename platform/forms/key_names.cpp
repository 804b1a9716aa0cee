/*
 * Turns key codes with their modifier bits into script names and back. Both directions use the
 * same two tables, so a key added there can be both written and read.
 */
#include "platform/forms/key_names.h"

#include <cstdlib>

#include "platform/forms/keys.h"

namespace zor {
namespace {

struct NamedKey {
    const char* name;
    int code;
};

constexpr NamedKey kNamedKeys[] = {
    {"Left", kKeyLeft},     {"Right", kKeyRight},   {"Up", kKeyUp},       {"Down", kKeyDown},
    {"F1", kKeyF1},         {"Return", kKeyReturn}, {"Space", kKeySpace}, {"Tab", kKeyTab},
    {"Escape", kKeyEscape}, {"F2", kKeyF2},
};

struct Modifier {
    const char* prefix;
    int mask;
};

// In the order the recorder writes them.
constexpr Modifier kModifiers[] = {
    {"Shift+", kShiftMask}, {"Ctrl+", kCtrlMask}, {"Alt+", kAltMask}};

}  // namespace

std::string script_key_name(int key_code, int shift) {
    std::string name;
    for (const Modifier& m : kModifiers)
        if (shift & m.mask) name += m.prefix;
    for (const NamedKey& k : kNamedKeys)
        if (k.code == key_code) return name + k.name;
    // Letter codes equal their capital characters, so 69 is written as E. Other unnamed codes are
    // written as decimal numbers.
    if (key_code >= 'A' && key_code <= 'Z') return name + static_cast<char>(key_code);
    return name + std::to_string(key_code);
}

bool parse_key(std::string name, int& code, int& shift) {
    shift = 0;
    // Repeats until no prefix is left, so modifiers are accepted in any order: Alt+Shift+E reads
    // the same as Shift+Alt+E.
    for (bool more = true; more;) {
        more = false;
        for (const Modifier& m : kModifiers) {
            const std::string prefix = m.prefix;
            if (name.rfind(prefix, 0) == 0) {
                shift |= m.mask;
                name.erase(0, prefix.size());
                more = true;
            }
        }
    }
    for (const NamedKey& k : kNamedKeys) {
        if (name == k.name) {
            code = k.code;
            return true;
        }
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        code = static_cast<unsigned char>(name[0]);
        return true;
    }
    // Five digits at most keep atoi within range; 65535 is accepted and 65536 refused. A lone
    // digit is a code too, so 5 means code 5. On failure code may already be overwritten, so
    // callers must check the result.
    if (!name.empty() && name.size() <= 5 &&
        name.find_first_not_of("0123456789") == std::string::npos) {
        code = std::atoi(name.c_str());
        return code <= 0xFFFF;
    }
    return false;
}

}  // namespace zor
