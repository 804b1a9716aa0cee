// What the program gives a backend: its forms, the first of them, and its state for dumps.
#pragma once

#include <string>

namespace zor {

class Host;
class JsonWriter;

class Application {
public:
    virtual ~Application() = default;
    virtual void register_forms(Host& host) = 0;
    virtual std::string first_form() const = 0;
    // Adds the program's own keys ("shared", "arenas") to the headless dump's object.
    virtual void dump_state(JsonWriter& json) const { (void)json; }
};

}  // namespace zor
