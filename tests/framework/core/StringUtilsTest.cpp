/*
 * Checks splitting, replacing and the prefix and suffix tests, with empty input and edge cases
 * among them.
 */
#include "framework/core/StringUtils.h"

#include "tests/support/EngineTest.h"

namespace {

class StringUtilsTest : public testing_support::EngineTest {};

TEST_F(StringUtilsTest, SplitReplaceAndAffixes) {
    using V = std::vector<std::string>;
    // Empty pieces inside are kept, but one after the last separator is not, so a lone comma gives
    // a single empty text.
    EXPECT_EQ(zorvan::split("a,,b,", ','), (V{"a", "", "b"}));
    EXPECT_EQ(zorvan::split("", ','), V{});
    EXPECT_EQ(zorvan::split(",", ','), V{""});
    EXPECT_EQ(zorvan::split("abc", ','), V{"abc"});

    std::string text = "aaa";
    // The search has to go on behind the inserted text; otherwise the new letters would be found
    // again without end.
    zorvan::replaceAll(text, "a", "aa");
    EXPECT_EQ(text, "aaaaaa");
    text = "abc";
    zorvan::replaceAll(text, "", "x");
    EXPECT_EQ(text, "abc");
    text = "<b>x</b><b>";
    zorvan::replaceAll(text, "<b>", "[");
    EXPECT_EQ(text, "[x</b>[");

    EXPECT_TRUE(zorvan::hasPrefix("abc", ""));
    EXPECT_TRUE(zorvan::hasPrefix("abc", "ab"));
    EXPECT_FALSE(zorvan::hasPrefix("ab", "abc"));
    EXPECT_TRUE(zorvan::hasSuffix("abc", "bc"));
    EXPECT_FALSE(zorvan::hasSuffix("bc", "abc"));
    EXPECT_TRUE(zorvan::hasSuffix("", ""));
}

}  // namespace
