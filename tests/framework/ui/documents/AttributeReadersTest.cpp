/*
 * Checks the functions that read typed values out of a JSON element: texts, booleans, numbers,
 * sizes, points, rectangles, integer lists and the child list. The readers are lenient, and the
 * tests pin down which fallback applies: a missing attribute gives the caller's default, while
 * text that is present but unreadable as a number gives 0. Only a child list of the wrong type
 * throws. Percentages are shares of the visible size set by the fixture.
 */
#include "framework/ui/documents/AttributeReaders.h"

#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using testing_support::EngineTest;

class AttributeReadersTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Makes the shares below easy to follow: 50% is 375 across and 667 down.
        director()->setHeadlessVisibleSize({750, 1334});
    }
};

TEST_F(AttributeReadersTest, MissingOrWronglyTypedAttributesGiveDefaultsOnConstDocuments) {
    const json element = {{"n", 5}, {"s", "x"}, {"b", true}};
    const json notObjects[] = {json(nullptr), json::array({1, 2}), json("text"), json(3)};
    // None of these values is an object, so no key can exist in them and each reader returns its
    // default.
    for (const json& bad : notObjects) {
        EXPECT_EQ(zorvan::getString(bad, "s"), "");
        EXPECT_FALSE(zorvan::getBool(bad, "s", false));
        EXPECT_EQ(zorvan::getFloat(bad, "s", 7.5f), 7.5f);
        EXPECT_EQ(zorvan::getInt(bad, "s", 9), 9);
        EXPECT_EQ(zorvan::getRect(bad, "s"), engine::Rect::ZERO);
        EXPECT_TRUE(bad.is_null() || !bad.is_object());  // untouched: no member was created
    }
    // A number put in by a whole-value parameter reads as empty text.
    EXPECT_EQ(zorvan::getString(element, "n"), "");
    // The attribute is there, so its empty text is read as 0 and the default of 3 is not used.
    // getBool differs and does fall back to its default.
    EXPECT_EQ(zorvan::getFloat(element, "n", 3.0f), 0.0f);
    EXPECT_TRUE(zorvan::getBool(element, "b", true));  // not text: the default
    EXPECT_EQ(zorvan::getString(element, "missing"), "");
    EXPECT_EQ(zorvan::getInt(element, "missing", -4), -4);
    // Asking for "missing" has not added a member.
    EXPECT_EQ(element.size(), 3u);
}

TEST_F(AttributeReadersTest, PresenceAndTheChildList) {
    const json element = {{"n", 5}, {"children", json::array({json::object({{"type", "Sprite"}})})}};
    EXPECT_TRUE(zorvan::hasAttribute(element, "n"));
    EXPECT_FALSE(zorvan::hasAttribute(element, "m"));
    // The array holds "n" as a value, not as a key.
    EXPECT_FALSE(zorvan::hasAttribute(json::array({"n"}), "n"));
    EXPECT_EQ(zorvan::getChildren(element).size(), 1u);
    EXPECT_TRUE(zorvan::getChildren(json(nullptr)).empty());
    EXPECT_TRUE(zorvan::getChildren(json::object()).empty());
    // A wrong type is an error, while no child list at all counts as an empty one.
    EXPECT_THROW((void)zorvan::getChildren(json({{"children", "a"}})), zorvan::DocumentError);
}

TEST_F(AttributeReadersTest, TextsBooleansAndNumbers) {
    // The first text holds a backslash and the letter n as two characters; getString turns them
    // into one line break.
    const json e = {{"t", "a\\nb"},   {"T", "True"},  {"F", "False"}, {"U", "TRUE"},          {"one", "1"},
                    {"px", "12.5px"}, {"abc", "abc"}, {"i", " 42x"},  {"big", "99999999999"}, {"neg", "-3.7"}};
    EXPECT_EQ(zorvan::getString(e, "t"), "a\nb");
    EXPECT_TRUE(zorvan::getBool(e, "T", false));
    EXPECT_FALSE(zorvan::getBool(e, "F", true));
    // "TRUE" is asked with both defaults and returns each of them, so it is not recognised, unlike
    // "True" and "False".
    EXPECT_TRUE(zorvan::getBool(e, "U", true));
    EXPECT_FALSE(zorvan::getBool(e, "U", false));
    EXPECT_FALSE(zorvan::getBool(e, "one", false));
    // Reading stops at the first character that does not belong to the number. "abc" has no digits
    // at all and gives 0, not the default of 5.
    EXPECT_FLOAT_EQ(zorvan::getFloat(e, "px", 0), 12.5f);
    EXPECT_EQ(zorvan::getFloat(e, "abc", 5), 0.0f);
    EXPECT_EQ(zorvan::getInt(e, "i", 0), 42);
    EXPECT_EQ(zorvan::getInt(e, "big", 0), 2147483647);  // saturated, not undefined
    // The fraction is cut off towards zero, so -3.7 does not become -4.
    EXPECT_EQ(zorvan::getInt(e, "neg", 0), -3);
}

TEST_F(AttributeReadersTest, SizesAndPointsWithShares) {
    struct Case {
        const char* text;
        engine::Vec2 start;
        engine::Vec2 expected;
    };
    // Each coordinate is handled on its own: an absent part keeps its start value, so "100" from
    // (7, 8) gives (100, 8). A part that is no number becomes 0, as the x in "x,-5", and a third
    // part is ignored.
    const Case cases[] = {
        {"50%,25%", {0, 0}, {375, 333.5f}}, {"100", {7, 8}, {100, 8}},       {"", {7, 8}, {7, 8}},
        {"10,20,30", {0, 0}, {10, 20}},     {"50%,50%", {0, 0}, {375, 667}}, {"x,-5", {1, 1}, {0, -5}},
    };
    for (const auto& c : cases) {
        engine::Vec2 point = c.start;
        zorvan::parseVec2(c.text, point);
        EXPECT_FLOAT_EQ(point.x, c.expected.x) << c.text;
        EXPECT_FLOAT_EQ(point.y, c.expected.y) << c.text;
        // Sizes follow the same rules, so the one table serves both parsers.
        engine::Size size(c.start.x, c.start.y);
        zorvan::parseSize(c.text, size);
        EXPECT_FLOAT_EQ(size.width, c.expected.x) << c.text;
        EXPECT_FLOAT_EQ(size.height, c.expected.y) << c.text;
    }
    EXPECT_EQ(zorvan::getSize(json{{"s", "10%,1"}}, "s"), engine::Size(75, 1));
    // The returning forms have no start value to keep, so the absent y is 0.
    EXPECT_EQ(zorvan::getVec2(json{{"p", "3"}}, "p"), engine::Vec2(3, 0));
}

TEST_F(AttributeReadersTest, RectNeedsExactlyFourNumbers) {
    // Pieces are counted before their content matters: the empty one in "gap" still counts and
    // reads as 0, while three or five pieces give the zero rectangle.
    const json e = {{"three", "1,2,3"}, {"four", "1,2,3,4"}, {"five", "1,2,3,4,5"}, {"gap", "1,,3,4"}};
    EXPECT_EQ(zorvan::getRect(e, "three"), engine::Rect::ZERO);
    EXPECT_EQ(zorvan::getRect(e, "four"), engine::Rect(1, 2, 3, 4));
    EXPECT_EQ(zorvan::getRect(e, "five"), engine::Rect::ZERO);
    EXPECT_EQ(zorvan::getRect(e, "gap"), engine::Rect(1, 0, 3, 4));
}

TEST_F(AttributeReadersTest, LongScreenIsStrictlyAbove1500) {
    director()->setHeadlessVisibleSize({750, 1500});
    EXPECT_FALSE(zorvan::isLongScreen());
    director()->setHeadlessVisibleSize({750, 1501});
    EXPECT_TRUE(zorvan::isLongScreen());
}

TEST_F(AttributeReadersTest, IntegerListsReadEachPieceLeniently) {
    using I = std::vector<int>;
    // parseInts writes through an output iterator, here one that appends to the vector.
    const auto ints = [](const std::string& text) {
        I values;
        zorvan::parseInts(text, ',', std::back_inserter(values));
        return values;
    };
    EXPECT_EQ(ints("3,10,30"), (I{3, 10, 30}));
    // One number per piece: leading space is skipped, "x" and the empty piece give 0, and "12abc"
    // gives 12.
    EXPECT_EQ(ints(" 7,x,,12abc,-2"), (I{7, 0, 0, 12, -2}));
    EXPECT_EQ(ints(""), I{});
    // A separator at the very end adds no further 0, unlike an empty piece in the middle.
    EXPECT_EQ(ints("5,"), I{5});
}

}  // namespace
