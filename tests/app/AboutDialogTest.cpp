/*
 * Shows the about dialog on a running scene and checks its layout, its consent row and its way in
 * and out over the settings. The Java side's answers are put in place before a dialog is shown,
 * because its layout and rows follow from them. The tests then advance the clock by hand to look
 * at the dialog during and after its animations.
 */
#include "app/AboutDialog.h"

#include "app/SettingDialog.h"
#include "engine/platform/JavaBridge.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ListView.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/ui/util/ScreenUtils.h"
#include "tests/app/AppTestFixture.h"

namespace {

class AboutDialogTest : public app_test::AppDialogTest {
protected:
    void SetUp() override {
        AppDialogTest::SetUp();
        // Set after the base SetUp, which installs the desktop Java side that would otherwise
        // answer the call.
        java.handle(fenwa::kBridgeClass, "openLink", "(Ljava/lang/String;)V");
    }
    void subjectToConsentRules(bool subject) {
        testing_support::JavaAnswer answer;
        answer.z = subject;
        java.handle(fenwa::kAdsClass, "isSubjectToGDPR", "()Z", answer);
        // Needs no answer; handling it records the call, so a test can count the taps that reached
        // the Java side.
        java.handle(fenwa::kAdsClass, "showGdprDialog", "(Z)V");
    }
    engine::ListView* list(AboutDialog* about) {
        return zorvan::findChildById<engine::ListView>(about->getContent(), "list_view");
    }
};

// A top inset with the heights it must give the title bar and the list. The bar grows by what the
// list loses: an inset of 88 turns 116 into 204 and 1218 into 1130, and both pairs add up to 1334.
struct InsetCase {
    int topInset;
    float title;
    float list;
};

class AboutDialogInsetTest : public AboutDialogTest, public testing::WithParamInterface<InsetCase> {};

TEST_P(AboutDialogInsetTest, TheListFillsTheSafeAreaBelowATitleBarOverTheUnsafeStrip) {
    testing_support::JavaAnswer insets;
    insets.ints = std::vector<std::int32_t>{0, 0, 0, GetParam().topInset};  // bottom, left, right, top
    java.handle(engine::JavaBridge::kEngineSupportClass, "getSafeInsets", "()[I", insets);
    // Comes after the new insets and before the dialog, so that the layout uses this case's inset
    // and not an earlier one.
    zorvan::resetSafeAreaRect();
    auto* about = zorvan::show<AboutDialog>();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->getName(), "about_dialog");
    EXPECT_EQ(about->getBgOpacity(), 102);
    ASSERT_NE(list(about), nullptr);
    EXPECT_EQ(list(about)->getContentSize().height, GetParam().list);
    // The bar is found by its place as the content's second child, so a child inserted before it
    // breaks this lookup.
    auto* bar = dynamic_cast<engine::LayerColor*>(about->getContent()->getChildren().at(1));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize().height, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Cutouts, AboutDialogInsetTest,
                         testing::Values(InsetCase{0, 116.0f, 1218.0f}, InsetCase{88, 204.0f, 1130.0f}));

TEST_F(AboutDialogTest, TheConsentRowIsThereOnlyWhereConsentRulesApply) {
    for (bool subject : {true, false}) {
        SCOPED_TRACE(subject);
        subjectToConsentRules(subject);
        auto* about = zorvan::show<AboutDialog>();
        ASSERT_NE(about, nullptr);
        engine::Node* gdpr = zorvan::findChildById(about->getContent(), "btn_gdpr");
        EXPECT_EQ(gdpr != nullptr, subject);
        EXPECT_EQ(zorvan::findChildById(about->getContent(), "trems_line") != nullptr, subject);
        // The consent rules add two items to the list; a row added for every player raises both
        // figures.
        EXPECT_EQ(list(about)->getItems().size(), subject ? 15u : 13u);
        if (subject) {
            // Lets the entrance run out, since tap() aims at where the node's centre is at that
            // moment.
            advance(0.6f);
            tap(gdpr);
            EXPECT_EQ(java.callsOf("showGdprDialog").size(), 1u);
            EXPECT_EQ(events("GDPR_personalized_settings_dialog_show"), 1);
        }
        about->removeFromParent();
    }
    EXPECT_EQ(events("Recommend_setting_show"), 2);
}

TEST_F(AboutDialogTest, ItSlidesInAndOutOverTheSettingsAndFreesItsSheet) {
    subjectToConsentRules(true);
    auto* settings = zorvan::show<SettingDialog>();
    ASSERT_NE(settings, nullptr);
    advance(0.6f);
    // Read once the settings have finished entering, to compare with after the about dialog has
    // gone.
    const engine::Vec2 settingsAt = settings->getContent()->getPosition();
    tap(button(settings, "btn_about"));
    ASSERT_EQ(dialogsOf<AboutDialog>().size(), 1u);
    // This reference keeps the dialog alive after it leaves the scene, so its parent can still be
    // read at the end.
    engine::RefPtr<AboutDialog> about(dialogsOf<AboutDialog>()[0]);
    EXPECT_GT(about->getContent()->getPositionX(), 900.0f);  // laid out at 0, entering from +1000
    advance(0.15f);
    // The backdrop has its full 102 after the first 0.15 s, while the content's resting place is
    // checked only after a further 0.4 s.
    EXPECT_EQ(about->getOpacity(), 102);
    advance(0.4f);
    EXPECT_FLOAT_EQ(about->getContent()->getPositionX(), 0.0f);
    auto* version = zorvan::findChildById<engine::Label>(about->getContent(), "info_version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getString(), "Version 1.0.0");
    EXPECT_TRUE(engine::SpriteFrameCache::shared()->isSpriteFramesWithFileLoaded(AboutDialog::kSheet));
    shot("about_dialog.png");

    tap(button(about.get(), "btn_policy"));
    tap(button(about.get(), "btn_back"));
    advance(0.31f);
    EXPECT_EQ(about->getParent(), nullptr);
    // The test still holds the dialog here, so the sheet has to be freed when the dialog leaves
    // the scene, not when it is destroyed.
    EXPECT_FALSE(engine::SpriteFrameCache::shared()->isSpriteFramesWithFileLoaded(AboutDialog::kSheet));
    EXPECT_EQ(settings->getParent(), scene());
    EXPECT_EQ(settings->getContent()->getPosition(), settingsAt);
    EXPECT_EQ(settings->getOpacity(), 205);
    ASSERT_EQ(java.callsOf("openLink").size(), 1u);
    // Recorded string arguments keep their quotes; the base fixture's openedLinks() would strip
    // them.
    EXPECT_EQ(java.callsOf("openLink")[0].args[0], "\"https://www.tarnesk.example/privacy.html\"");
}

}  // namespace
