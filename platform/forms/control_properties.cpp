/*
 * Writes a control's dump fields by walking the shared property table, with the overload for each
 * field's type putting out the value.
 */
#include "platform/forms/control_properties.h"

#include <string>

#include "platform/formats/json_writer.h"

namespace zor {
namespace {

void write_value(JsonWriter& json, float v) {
    json.value(v);
}
void write_value(JsonWriter& json, double v) {
    json.value(v);
}
void write_value(JsonWriter& json, bool v) {
    json.value(v);
}
void write_value(JsonWriter& json, int32_t v) {
    json.value(v);
}
void write_value(JsonWriter& json, const std::string& v) {
    json.value(v);
}
// No alignment is dumped, but the visitor is compiled for every property, so each field type needs
// an overload.
void write_value(JsonWriter& json, Alignment v) {
    json.value(static_cast<int32_t>(v));
}
void write_value(JsonWriter& json, const PictureRef& v) {
    // An empty picture keeps its key and shows as null.
    if (v)
        json.value(v->name);
    else
        json.null();
}

}  // namespace

void write_control_properties(JsonWriter& json, const Control& control) {
    for_each_control_property([&](const auto& property) {
        if (const char* key = property.dump(control.kind)) {
            json.key(key);
            write_value(json, property.field(control));
        }
    });
}

}  // namespace zor
