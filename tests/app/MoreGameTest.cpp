/*
 * Covers the store links of the promoted products and the dialog that offers them. The first test
 * calls the link functions directly. The second opens the dialog twice, taps its product buttons
 * in turn and compares the link each tap opens with what the same link function returns, so it
 * relies on the first test for the link's exact form. Both run with the store address that the
 * fixture puts into the app settings.
 */
#include "app/MoreGameDialog.h"
#include "app/MoreGameProducts.h"

#include "engine/ui/ScrollView.h"
#include "tests/app/AppTestFixture.h"

namespace {

class MoreGameTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useAppSettings(R"({"store_web_url": "https://store.tarnesk.example"})");
        loadSharedSheets();
    }
    // One of the two frames is enough for true, so false means the cache knows neither name.
    static bool sheetLoaded() {
        return engine::SpriteFrameCache::shared()->hasSpriteFrame("moregame/icon_wordnest.png") ||
               engine::SpriteFrameCache::shared()->hasSpriteFrame("moregame/icon_color.png");
    }
};

TEST_F(MoreGameTest, TheStoreLinkCarriesTheReferralAsOneParameter) {
    // Inside the referrer value = is written %3D and & is written %26. Left bare, utm_medium and
    // utm_campaign would become parameters of the store link itself.
    EXPECT_EQ(getMoreGameProductUrl(kMoreGameTileHarbor, "sparvel_setting"),
              "https://store.tarnesk.example/store/apps/details?id=example.tarnesk.tileharbor"
              "&referrer=utm_source%3Dtarnesk%26utm_medium%3Dcrosspromo%26utm_campaign%3Dsparvel_setting");
    for (int kind = 0; kind < kMoreGameProductCount; ++kind) {
        const std::string url = getMoreGameProductUrl(static_cast<kMoreGameProductType>(kind), "sparvel_setting");
        EXPECT_TRUE(url.ends_with("%26utm_campaign%3Dsparvel_setting")) << url;
        // The closing & pins the whole package name; without it a longer name with the same
        // beginning would match too.
        EXPECT_NE(url.find("id=" + getProductPackageName(static_cast<kMoreGameProductType>(kind)) + "&"),
                  std::string::npos);
    }
    EXPECT_EQ(getProductPackageName(kMoreGameStarPuzzle), "example.tarnesk.starpuzzle");
    EXPECT_EQ(getProductPackageName(static_cast<kMoreGameProductType>(8)), "");
    EXPECT_EQ(getFbInfoByPackageName("example.tarnesk.wordnest"), "fb905550101001");
    EXPECT_EQ(getFbInfoByPackageName("example.tarnesk.unknown"), "");
    // Emptied so that the count of 1 below belongs to the next call alone.
    logs().clear();
    EXPECT_EQ(getMoreGameProductUrl(static_cast<kMoreGameProductType>(8), "sparvel_setting"), "");
    EXPECT_EQ(logs().count("[MoreGame] no product of kind 8"), 1u);
}

TEST_F(MoreGameTest, EachButtonOpensItsProductAndTheSheetIsHeldOnlyWhileTheDialogIsOpen) {
    // Event suffixes in the order of the kinds: btn_product_3 must send More_game_click_merge. The
    // loop below indexes this list, so it needs an entry for each of the kProductButtons buttons.
    const char* words[] = {"wordnest", "tileharbor", "solitaire", "merge", "number", "jigsaw", "color"};
    // The second round starts with the sheet gone again and shows that it is loaded anew after a
    // close.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        EXPECT_FALSE(sheetLoaded());
        java.clear();
        // The reference keeps the dialog alive after it closes, so its parent can still be read at
        // the end.
        engine::RefPtr<MoreGameDialog> dialog = zorvan::show<MoreGameDialog>();
        ASSERT_NE(dialog.get(), nullptr);
        EXPECT_EQ(dialog->getBgOpacity(), 205);
        EXPECT_TRUE(sheetLoaded());
        EXPECT_EQ(events(), std::vector<std::string>{"More_game_show"});
        auto* list = zorvan::findChildById<engine::ScrollView>(dialog.get(), "list_view");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getScrollBarColor(), engine::Color3B(105, 63, 180));
        EXPECT_EQ(list->getScrollBarOpacity(), 255);
        auto* first = zorvan::findChildById<zorvan::FlatButton>(dialog.get(), "btn_product_0");
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first->getIcon(), nullptr) << "the first product has its own icon";
        advance(0.5f);
        for (int kind = 0; kind < MoreGameDialog::kProductButtons; ++kind) {
            SCOPED_TRACE(kind);
            java.clear();
            auto* button =
                zorvan::findChildById<zorvan::FlatButton>(dialog.get(), "btn_product_" + std::to_string(kind));
            ASSERT_NE(button, nullptr);
            // Buttons below the list's fold are scrolled to before they are tapped.
            list->jumpToDestination({0.0f, -button->getPositionY() + list->getContentSize().height / 2});
            step();
            tap(button);
            advance(0.6f);
            EXPECT_EQ(openedLinks(), std::vector<std::string>{getMoreGameProductUrl(
                                         static_cast<kMoreGameProductType>(kind), "sparvel_setting")});
            EXPECT_EQ(events(), std::vector<std::string>{std::string("More_game_click_") + words[kind]});
            EXPECT_NE(dialog->getParent(), nullptr) << "the dialog stays open";
        }
        tap(dialog.get(), "btn_close");
        advance(1.0f);
        EXPECT_EQ(dialog->getParent(), nullptr);
        EXPECT_FALSE(sheetLoaded());
    }
}

}  // namespace
