/*
 * Pins down the exact text the JSON writer produces: floats in their shortest form, objects and
 * arrays built through chained calls, and strings escaped with broken UTF-8 replaced.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/formats/json_writer.h"

namespace zor {
namespace {

TEST(JsonWriter, FloatsPrintShortestAndReadBackToTheSameSingle) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.0f, "0"},         {-9990.0f, "-9990"}, {1200.0f, "1200"},
                 {0.1f, "0.1"},       {15.625f, "15.625"}, {16777216.0f, "16777216"},
                 {3617.5f, "3617.5"}, {1e-7f, "1e-07"},    {123456792.0f, "123456792"}};
    for (const auto& c : cases) EXPECT_EQ(shortest_float_text(c.value), c.text);
    // No text is fixed for these values: what must hold is that strtof returns the identical
    // single, whatever digits were chosen.
    for (float f : {0.3f, 1.0f / 3.0f, 7275.123f, -0.0001f, 3.4e38f}) {
        const std::string t = shortest_float_text(f);
        EXPECT_EQ(std::strtof(t.c_str(), nullptr), f) << t;
    }
}

TEST(JsonWriter, ObjectsArraysAndEscapes) {
    JsonWriter j;
    j.begin_object().key("a").value(int32_t{1}).key("s").value("ＨＩＴ！\r\n\"x\"\\\x01");
    j.key("list").begin_array().value(true).null().begin_object().end_object().end_array();
    j.end_object();
    EXPECT_EQ(j.str(), R"j({"a":1,"s":"ＨＩＴ！\r\n\"x\"\\\u0001","list":[true,null,{}]})j");
}

TEST(JsonWriter, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    // 0xE3 0x81 starts a three-byte sequence that ends early. Each stray byte gets its own
    // replacement, so with 0xFF that makes three.
    EXPECT_EQ(json_escape("ok\xff\xe3\x81"), R"("ok\ufffd\ufffd\ufffd")");
    EXPECT_EQ(json_escape("\xed\xa0\x80"), R"("\ufffd\ufffd\ufffd")");  // a surrogate
    EXPECT_EQ(json_escape("得点\xf0\x9f\x8e\xae"), "\"得点\xf0\x9f\x8e\xae\"");
}

}  // namespace
}  // namespace zor
