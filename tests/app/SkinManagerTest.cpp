#include "app/SkinManager.h"

#include "app/SNSHelper.h"
#include "tests/app/AppTestFixture.h"

namespace {

constexpr const char* kEnglishWord = "artword/text_play_en.png";
constexpr const char* kRussianWord = "artword/text_play_ru.png";

class SkinManagerTest : public app_test::AppTest {
protected:
    static bool has(const char* frame) { return engine::SpriteFrameCache::shared()->hasSpriteFrame(frame); }
};

TEST_F(SkinManagerTest, TheArtWordsFollowTheLanguageAndSwapOnlyWhenTheSheetChanges) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    // Each step starts from the sheet the previous one left; the frames of a sheet that must stay untouched
    // are taken out behind the manager's back first, so a second load would show.
    struct Step {
        int lang;
        bool dropLoadedFramesFirst;
        const char* loaded;
        bool english;
        bool russian;
    };
    const Step steps[] = {
        {0, false, "res/artword_en.plist", true, false},   // none -> English
        {0, true, "res/artword_en.plist", false, false},   // English -> English: nothing added
        {7, false, "res/artword_ru.plist", false, true},   // English -> Russian (its own sheet)
        {4, false, "res/artword_en.plist", true, false},   // Russian -> German (no sheet): English
        {28, true, "res/artword_en.plist", false, false},  // German -> Danish (no sheet): nothing
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.lang);
        zorvan::setLang(step.lang);
        if (step.dropLoadedFramesFirst)
            frames->removeSpriteFramesFromFile(SkinManager::getLoadedArtWord());
        SkinManager::reloadArtWord();
        EXPECT_EQ(SkinManager::getLoadedArtWord(), step.loaded);
        EXPECT_EQ(has(kEnglishWord), step.english);
        EXPECT_EQ(has(kRussianWord), step.russian);
    }
}

TEST_F(SkinManagerTest, SocialPagesOpenTheirSettingsAndAnEmptyOneOpensNothing) {
    useAppSettings(
        R"({"instagram_url": "https://social.tarnesk.example/ig", "facebook_page_url": "https://social.tarnesk.example/pg/tarnesk"})");
    SNSHelper::openInstagram();
    SNSHelper::openFacebookPage();
    EXPECT_EQ(openedLinks(), (std::vector<std::string>{"https://social.tarnesk.example/ig",
                                                       "https://social.tarnesk.example/pg/tarnesk"}));
    java.clear();
    useAppSettings(R"({"instagram_url": "", "facebook_page_url": ""})");
    logs().clear();
    SNSHelper::openInstagram();
    EXPECT_TRUE(openedLinks().empty());
    EXPECT_EQ(logs().count("[SNSHelper]"), 1u);
    SNSHelper::openFacebookPage();
    EXPECT_TRUE(openedLinks().empty());
    EXPECT_EQ(logs().count("[SNSHelper]"), 2u);
}

}  // namespace
