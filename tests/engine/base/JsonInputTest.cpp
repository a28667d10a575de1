/*
 * Feeds JSON text and MessagePack bytes to the engine's guarded parsers and checks that input
 * which is malformed or nested too deeply comes back as a discarded value. Separate walkers
 * measure the nesting without building a document, and the tests hold their answers against what
 * the parsers accept. The last test covers turning JSON numbers into fixed-size integers, where
 * values out of range are clamped and flagged.
 */
#include "engine/base/JsonInput.h"

#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include <string>
#include <vector>

namespace {

using engine::kMaxDocumentDepth;
using nlohmann::json;

class JsonInputTest : public testing_support::EngineTest {};

// Depth 2 gives "[[]]", so the depth equals the number of open brackets at the innermost point.
std::string nestedArrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

std::vector<std::uint8_t> nestedMsgpack(std::size_t depth) {
    std::vector<std::uint8_t> bytes(depth, 0x91);  // fixarray of one element
    // The innermost array still needs its one element, here the integer 1; without it the value
    // would be incomplete at any depth. Depth 2 gives 91 91 01.
    bytes.push_back(0x01);
    return bytes;
}

TEST_F(JsonInputTest, JsonNestedToTheLimitParsesAndOneDeeperIsRefused) {
    EXPECT_TRUE(engine::parseJsonInput(nestedArrays(kMaxDocumentDepth)).is_array());
    EXPECT_TRUE(engine::parseJsonInput(nestedArrays(kMaxDocumentDepth + 1)).is_discarded());
    // Brackets inside strings do not nest, escaped quotes do not end the string.
    const std::string text = R"({"a": "[[[[\"[[[[", "b": [1]})";
    // The object and the array in "b" make two levels; counting the brackets in the string would
    // give far more.
    EXPECT_TRUE(engine::jsonNestsWithin(text, 2));
    EXPECT_FALSE(engine::jsonNestsWithin(text, 1));
}

TEST_F(JsonInputTest, JsonThatDoesNotParseIsDiscardedWithoutThrowing) {
    // The cases are empty input, an unclosed object, a trailing comma, a missing colon and a byte
    // that is not valid UTF-8.
    for (const char* text : {"", "{", "[1,]", "{\"a\" 1}", "\xff"})
        EXPECT_TRUE(engine::parseJsonInput(text).is_discarded()) << text;
    EXPECT_EQ(engine::parseJsonInput(R"({"a": [1, 2.5, "x"]})"), json::parse(R"({"a": [1, 2.5, "x"]})"));
}

TEST_F(JsonInputTest, MsgpackNestedToTheLimitDecodesAndOneDeeperIsRefused) {
    const auto atLimit = nestedMsgpack(kMaxDocumentDepth);
    const auto deeper = nestedMsgpack(kMaxDocumentDepth + 1);
    EXPECT_TRUE(engine::parseMsgpackInput(atLimit.data(), atLimit.size()).is_array());
    EXPECT_TRUE(engine::parseMsgpackInput(deeper.data(), deeper.size()).is_discarded());
}

TEST_F(JsonInputTest, MsgpackWalkerAgreesWithTheDecoderOnEveryKind) {
    const json document = {{"int", -5},
                           {"big", 1ull << 40},
                           {"float", 2.5},
                           {"text", std::string(300, 'x')},
                           {"bin", json::binary({1, 2, 3})},
                           {"list", {1, "a", nullptr, true, false}},
                           {"map", {{"k", {{"deep", {1}}}}}},
                           {"ext", json::binary(std::vector<std::uint8_t>(20, 7), 5)}};
    const std::vector<std::uint8_t> bytes = json::to_msgpack(document);
    // The deepest path has four containers: the document, "map", "k" and the array in "deep".
    EXPECT_TRUE(engine::msgpackNestsWithin(bytes.data(), bytes.size(), 4));
    EXPECT_FALSE(engine::msgpackNestsWithin(bytes.data(), bytes.size(), 3));
    EXPECT_EQ(engine::parseMsgpackInput(bytes.data(), bytes.size()), document);
    // Cut anywhere, the value is incomplete.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(engine::msgpackNestsWithin(bytes.data(), cut, kMaxDocumentDepth)) << cut;
}

TEST_F(JsonInputTest, MsgpackCountsBeyondTheBytesEndTheWalkAtTheEnd) {
    // array32 and map32 claiming four billion elements, and a str32 claiming four gigabytes.
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{0xdd, 0xff, 0xff, 0xff, 0xff, 0x01},
          std::vector<std::uint8_t>{0xdf, 0xff, 0xff, 0xff, 0xff, 0x01},
          std::vector<std::uint8_t>{0xdb, 0xff, 0xff, 0xff, 0xff, 'a'}, std::vector<std::uint8_t>{0xc1}}) {
        // A claimed count must not be believed beyond the bytes at hand. The last case, 0xc1, is a
        // type byte that MessagePack never assigns.
        EXPECT_FALSE(engine::msgpackNestsWithin(bytes.data(), bytes.size(), kMaxDocumentDepth));
        EXPECT_TRUE(engine::parseMsgpackInput(bytes.data(), bytes.size()).is_discarded());
    }
    // Both bytes are complete integers, so the refusal comes from the leftover second value.
    const std::uint8_t trailing[] = {0x01, 0x02};
    EXPECT_TRUE(engine::parseMsgpackInput(trailing, sizeof trailing).is_discarded()) << "one value only";
}

TEST_F(JsonInputTest, NumbersSaturateAtTheIntegerRange) {
    struct Case {
        json value;
        std::optional<std::int32_t> expected;
        bool saturated;
    };
    // Fractions are cut towards zero before the range check, so -7.9 gives -7 and 2147483647.5
    // still fits without being flagged. NaN and strings give no value at all, which is not
    // saturation. The minimum is written as -2147483647 - 1 because 2147483648 does not fit an
    // int.
    const std::vector<Case> cases = {
        {json(12), 12, false},
        {json(-7.9), -7, false},
        {json(true), 1, false},
        {json(2147483647.5), 2147483647, false},
        {json(3.05e9), 2147483647, true},
        {json(-1e308), -2147483647 - 1, true},
        {json(1ull << 40), 2147483647, true},
        {json(-(1ll << 40)), -2147483647 - 1, true},
        {json(std::nan("")), std::nullopt, false},
        {json("12"), std::nullopt, false},
    };
    for (const Case& c : cases) {
        bool saturated = false;
        EXPECT_EQ(engine::jsonToInt32(c.value, &saturated), c.expected) << c.value;
        EXPECT_EQ(saturated, c.saturated) << c.value;
    }
    bool saturated = false;
    EXPECT_EQ(engine::jsonToInt64(json(1e300), &saturated), std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(saturated);
    // The flag argument may be left out, and a whole number stored as a double converts exactly.
    EXPECT_EQ(engine::jsonToInt64(json(1768478400.0)), 1768478400);
}

}  // namespace
