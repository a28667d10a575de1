/*
 * Checks which font names the app uses for a language: some languages get the bundled Roboto
 * files, the others system fonts. The names are asked for again after each change of language, so
 * they must follow the current one and not be kept from the first call.
 */
#include "app/Fonts.h"

#include "framework/ui/text/Localization.h"
#include "tests/support/EngineTest.h"

namespace {

using testing_support::EngineTest;

class FontsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        zorvan::setSupportedLangs(
            {0, 7, 9, 8, 4, 2, 11, 5, 3, 20, 1, 14, 22, 23, 15, 26, 27, 28, 29, 24, 30, 6, 13, 21, 12, 25});
    }
};

TEST_F(FontsTest, FontNamesFollowTheCurrentLanguage) {
    struct Case {
        int lang;
        bool ttf;
    };
    const Case cases[] = {{0, true},   {1, false},  {2, true},   {7, false},  {8, false},
                          {9, false},  {12, false}, {20, false}, {21, false}, {23, false},
                          {25, false}, {29, false}, {22, true},  {26, true},  {15, true}};
    for (const auto& c : cases) {
        zorvan::setLang(c.lang);
        // If the change had not taken effect, the checks below would describe another language.
        ASSERT_EQ(zorvan::getLang(), c.lang);
        EXPECT_EQ(shouldUseTTF(), c.ttf) << c.lang;
        EXPECT_EQ(defaultFontName(), c.ttf ? "fonts/Roboto-Regular.ttf" : "") << c.lang;
        EXPECT_EQ(defaultLightFontName(), defaultFontName()) << c.lang;
        // Without a font file the regular name is empty, while bold still names a system font.
        EXPECT_EQ(defaultBoldFontName(), c.ttf ? "fonts/Roboto-Bold.ttf" : "sans-serif-medium") << c.lang;
        // These do not depend on the language.
        EXPECT_EQ(defaultSystemFont(), "");
        EXPECT_EQ(defaultSystemBoldFont(), "sans-serif-medium");
        EXPECT_EQ(defaultSystemLightFont(), "");
        EXPECT_EQ(defaultTTFFontName(), "fonts/Roboto-Regular.ttf");
        EXPECT_EQ(defaultBoldTTFFontName(), "fonts/Roboto-Bold.ttf");
    }
}

}  // namespace
