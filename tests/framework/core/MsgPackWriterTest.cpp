/*
 * Checks that MsgPackWriter, which appends to a byte vector handed to it, produces the same bytes
 * as nlohmann's to_msgpack for integers, texts, arrays and maps, and on purpose different ones for
 * a floating-point number.
 */
#include "framework/core/MsgPackWriter.h"

#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

class MsgPackWriterTest : public testing_support::EngineTest {};

// Files written by hand must read like the JSON library's own: the same integer, text and container forms.
TEST_F(MsgPackWriterTest, IntegersTextsAndContainersTakeTheLibrarysShortestForms) {
    // The values sit on both sides of each change of width: 127 fits the single-byte form and 128
    // needs a type byte plus one more, 255 and 256 part one byte from two, and -32 is the last
    // negative single-byte value.
    const std::int64_t integers[] = {0,
                                     127,
                                     128,
                                     255,
                                     256,
                                     65535,
                                     65536,
                                     4294967295LL,
                                     4294967296LL,
                                     std::numeric_limits<std::int64_t>::max(),
                                     -1,
                                     -32,
                                     -33,
                                     -128,
                                     -129,
                                     -32768,
                                     -32769,
                                     std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::min() - 1LL,
                                     std::numeric_limits<std::int64_t>::min()};
    for (std::int64_t value : integers) {
        Bytes bytes;
        zorvan::MsgPackWriter(bytes).integer(value);
        EXPECT_EQ(bytes, json::to_msgpack(json(value))) << value;
    }
    // The length goes into the type byte up to 31, then into one, two or four bytes, changing
    // after 255 and 65535.
    for (std::size_t length : {0u, 31u, 32u, 255u, 256u, 65535u, 65536u}) {
        const std::string text(length, 'x');
        Bytes bytes;
        zorvan::MsgPackWriter(bytes).string(text);
        EXPECT_EQ(bytes, json::to_msgpack(json(text))) << length;
    }
    for (std::uint32_t size : {0u, 15u, 16u, 65535u, 65536u}) {
        Bytes array;
        Bytes map;
        zorvan::MsgPackWriter arrays(array);
        zorvan::MsgPackWriter maps(map);
        // Only the count is given here, so exactly that many elements, or key and value pairs,
        // have to follow.
        arrays.array(size);
        maps.map(size);
        json expectedArray = json::array();
        json expectedMap = json::object();
        for (std::uint32_t i = 0; i < size; ++i) {
            arrays.boolean(i % 2 == 0);
            expectedArray.push_back(i % 2 == 0);
            // Keys of one length sort like their numbers, so the library writes them in our order.
            const std::string key = std::to_string(100000 + i);
            maps.string(key);
            maps.boolean(false);
            expectedMap[key] = false;
        }
        EXPECT_EQ(array, json::to_msgpack(expectedArray)) << size;
        EXPECT_EQ(map, json::to_msgpack(expectedMap)) << size;
    }
}

TEST_F(MsgPackWriterTest, FloatsStayFloat64EvenWhenTheyFitAFloat32) {
    Bytes bytes;
    zorvan::MsgPackWriter(bytes).float64(12.5);
    // 0xcb marks a float64, followed by eight bytes, highest first. 12.5 is 1.5625 times 2 to the
    // 3rd, so the exponent field is 1023 + 3 = 0x402 and the fraction begins with 9.
    EXPECT_EQ(bytes, (Bytes{0xcb, 0x40, 0x29, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(json::to_msgpack(json(12.5))[0], 0xca) << "the library narrows it, which is why we write our own";
    EXPECT_EQ(json::from_msgpack(bytes), json(12.5));
}

}  // namespace
