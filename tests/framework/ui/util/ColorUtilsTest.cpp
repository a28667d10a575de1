/*
 * Checks how colour texts become colours, how JSON elements supply them, and how RGB maps to Lab.
 * Parsing has no error result: input it cannot read comes back as opaque white, so a caller cannot
 * tell a bad text from a real white.
 */
#include "framework/ui/util/ColorUtils.h"

#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

namespace {

using engine::Color4B;
using testing_support::EngineTest;

class ColorUtilsTest : public EngineTest {};

TEST_F(ColorUtilsTest, ColourTexts) {
    const Color4B white{255, 255, 255, 255};
    struct Case {
        const char* text;
        Color4B color;
    };
    // Hex digits count in either case. In the eight-digit form the first pair is alpha, so
    // 80FF8800 has alpha 128 and red 255.
    const Case cases[] = {
        {"#F80", {255, 136, 0, 255}},
        {"#ff8800", {255, 136, 0, 255}},
        {"#80FF8800", {255, 136, 0, 128}},
        {"#FF880", white},
        {"F80", white},
        {"", white},
        {"#12", white},
        {"#1234567890", white},
        {"#000", {0, 0, 0, 255}},
        {"#aBcDeF", {0xab, 0xcd, 0xef, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(zorvan::toColor4B(c.text), c.color) << c.text;
    const nlohmann::json element = {{"color", "#00FF00"}, {"n", 3}};
    EXPECT_EQ(zorvan::getColor(element, "color"), Color4B(0, 255, 0, 255));
    // Neither an absent key nor a non-string value throws; both give the default.
    EXPECT_EQ(zorvan::getColor(element, "missing"), white);
    EXPECT_EQ(zorvan::getColor(element, "n"), white);
}

TEST_F(ColorUtilsTest, LabOfBlackAndWhite) {
    engine::Color4F black = zorvan::rgb2lab({0, 0, 0, 0.25f});
    EXPECT_NEAR(black.r, 0.0f, 1e-4);
    EXPECT_NEAR(black.g, 0.0f, 1e-4);
    EXPECT_NEAR(black.b, 0.0f, 1e-4);
    EXPECT_EQ(black.a, 0.25f);
    engine::Color4F white = zorvan::rgb2lab({1, 1, 1, 1});
    // The lightness arrives in r and runs up to 100 here, not to 1 as in the RGB input.
    EXPECT_NEAR(white.r, 100.0f, 0.01);
    EXPECT_NEAR(white.g, 0.0f, 0.05);  // the matrix is rounded to four places
    EXPECT_NEAR(white.b, 0.0f, 0.05);
}

}  // namespace
