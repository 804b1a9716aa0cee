// A small streaming JSON writer for the headless driver's one-line dumps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zor {

class JsonWriter {
public:
    JsonWriter& begin_object();
    JsonWriter& end_object();
    JsonWriter& begin_array();
    JsonWriter& end_array();
    JsonWriter& key(const std::string& k);
    JsonWriter& value(const std::string& s);
    JsonWriter& value(const char* s) { return value(std::string(s)); }
    JsonWriter& value(bool b);
    JsonWriter& value(int32_t i);
    JsonWriter& value(int64_t i);
    JsonWriter& value(uint64_t i);
    // The shortest text that reads back to the same single; integral values without a fraction.
    JsonWriter& value(float f);
    JsonWriter& value(double d);
    JsonWriter& null();
    // "key": [v, v, ...] from any container of values the writer takes.
    template <class Container>
    JsonWriter& array(const char* k, const Container& values) {
        key(k).begin_array();
        for (const auto& v : values) value(v);
        return end_array();
    }

    const std::string& str() const { return out_; }

private:
    void separate();
    std::string out_;
    std::vector<bool> first_;  // per open container: nothing written in it yet
    bool after_key_ = false;
};

std::string json_escape(const std::string& s);
std::string shortest_float_text(float f);
std::string shortest_double_text(double d);

}  // namespace zor
