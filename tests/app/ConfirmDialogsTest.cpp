/*
 * Checks three modal dialogs: a message with an OK button, a yes or no question that answers
 * through a callback, and a permission prompt that can open the system settings through the Java
 * bridge. Each test shows a dialog, lets simulated time pass, presses something and lets time pass
 * again before it looks at the parent, because a null parent is the sign that the dialog has
 * closed. References are held in RefPtr so that a closed dialog can still be asked.
 */
#include "app/ConfirmDialog.h"
#include "app/OpenSystemSettingDialog.h"
#include "app/YesNoConfirmDialog.h"

#include "engine/events/EventListenerKeyboard.h"
#include "engine/render/Label.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "tests/app/AppTestFixture.h"

namespace {

// A scene without content, used as the place to go when the running scene is replaced.
class PlainScene : public zorvan::StatefulScene {
public:
    zorvan::SceneState* getState() override { return zorvan::makeState<PlainScene>(); }
};

class ConfirmDialogsTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        loadSharedSheets();
    }
};

TEST_F(ConfirmDialogsTest, TheYesNoQuestionReportsItsAnswerOnceAndTheBackKeyClosesItWithout) {
    // A key that reaches the scene below counts here: the dialog must take every key while it is shown.
    int keysBelow = 0;
    auto* below = engine::EventListenerKeyboard::create();
    below->onKeyReleased = [&keysBelow](engine::KeyCode, engine::Event*) { ++keysBelow; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, scene());

    enum class Act { Yes, Cancel, Back, Backspace, YesTwice };
    struct Case {
        const char* name;
        Act act;
        std::vector<int> results;
    };
    // Yes reports 0 and cancel reports 1. Back and Backspace close the dialog without calling the
    // callback, so their lists stay empty.
    const Case cases[] = {
        {"yes", Act::Yes, {0}},
        {"cancel", Act::Cancel, {1}},
        {"back key", Act::Back, {}},
        {"backspace", Act::Backspace, {}},
        {"yes twice within 0.5 s", Act::YesTwice, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<YesNoConfirmDialog> dialog = zorvan::show<YesNoConfirmDialog>(std::string("Exit Game?"));
        ASSERT_NE(dialog.get(), nullptr);
        std::vector<int> results;
        dialog->setCallback([&results](int result) { results.push_back(result); });
        advance(0.5f);
        // The text of the question sits in the node with the id label_back, whatever that id
        // suggests.
        auto* question = zorvan::findChildById<engine::Label>(dialog.get(), "label_back");
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->getString(), "Exit Game?");
        switch (c.act) {
            case Act::Yes:
                tap(dialog.get(), "btn_yes");
                break;
            case Act::Cancel:
                tap(dialog.get(), "btn_cancel");
                break;
            case Act::Back:
                pressAndRelease(engine::KeyCode::Back);
                break;
            case Act::Backspace:
                pressAndRelease(engine::KeyCode::Backspace);
                break;
            case Act::YesTwice:
                tap(dialog.get(), "btn_yes");
                // The second press comes 0.1 s after the first, while the dialog is still there to
                // be pressed, and must not report a second 0.
                advance(0.1f);
                tap(zorvan::findChildById<zorvan::FlatButton>(dialog.get(), "btn_yes"));
                break;
        }
        advance(1.0f);
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(dialog->getParent(), nullptr) << "closed";
    }
    // Checked after all five cases, so it covers both key presses made while a dialog was up.
    EXPECT_EQ(keysBelow, 0);
}

TEST_F(ConfirmDialogsTest, TheConfirmationGoesAlongThroughACustomTransitionButNotAPlainReplace) {
    ASSERT_NE(zorvan::replaceSceneWithoutAnim<PlainScene>(), nullptr);
    step();
    // The reference keeps the dialog alive after the plain replace below has detached it from its
    // scene.
    engine::RefPtr<ConfirmDialog> kept = zorvan::show<ConfirmDialog>(std::string("first"));
    ASSERT_NE(kept.get(), nullptr);
    auto* message = zorvan::findChildById<engine::Label>(kept.get(), "desc_label");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "first");
    kept->setMessage("second");
    EXPECT_EQ(message->getString(), "second");

    PlainScene* next = zorvan::replaceSceneWithAnim<PlainScene>("trans/fade_in");
    ASSERT_NE(next, nullptr);
    // Two seconds let the transition finish. The new scene has to be the running one before the
    // dialog's parent means anything.
    advance(2.0f);
    ASSERT_EQ(director()->getRunningScene(), next);
    EXPECT_EQ(kept->getParent(), next);

    // Without a transition the dialog is not carried over: it ends with no parent at all instead
    // of moving to the new scene.
    ASSERT_NE(zorvan::replaceSceneWithoutAnim<PlainScene>(), nullptr);
    advance(0.5f);
    EXPECT_EQ(kept->getParent(), nullptr);

    // The OK button closes it.
    engine::RefPtr<ConfirmDialog> other = zorvan::show<ConfirmDialog>(std::string("ok?"));
    ASSERT_NE(other.get(), nullptr);
    advance(0.5f);
    tap(other.get(), "btn_ok");
    advance(1.0f);
    EXPECT_EQ(other->getParent(), nullptr);
}

TEST_F(ConfirmDialogsTest, ThePermissionDialogOpensTheSystemSettingsOrOnlyCloses) {
    for (const char* button : {"btn_setting", "btn_close"}) {
        SCOPED_TRACE(button);
        // Forgets earlier Java calls, so an openSetting call from the first button is not counted
        // for the second.
        java.clear();
        engine::RefPtr<OpenSystemSettingDialog> dialog = zorvan::show<OpenSystemSettingDialog>();
        ASSERT_NE(dialog.get(), nullptr);
        // 102 of 255 is a background of 40 percent opacity.
        EXPECT_EQ(dialog->getBgOpacity(), 102);
        advance(0.5f);
        tap(dialog.get(), button);
        advance(1.0f);
        EXPECT_EQ(java.callsOf("openSetting").size(), std::string(button) == "btn_setting" ? 1u : 0u);
        EXPECT_EQ(dialog->getParent(), nullptr);
    }
}

TEST_F(ConfirmDialogsTest, NoneOfThemClosesOnATouchOutsideItsPanel) {
    engine::RefPtr<ConfirmDialog> confirm = zorvan::show<ConfirmDialog>(std::string("m"));
    engine::RefPtr<YesNoConfirmDialog> question = zorvan::show<YesNoConfirmDialog>(std::string("q"));
    engine::RefPtr<OpenSystemSettingDialog> permission = zorvan::show<OpenSystemSettingDialog>();
    advance(0.5f);
    // A point near the corner of the screen, outside all three panels. The second that follows is
    // the time in which a closing dialog would have lost its parent, as in the tests above.
    tapAt({5.0f, 5.0f});
    advance(1.0f);
    EXPECT_NE(confirm->getParent(), nullptr);
    EXPECT_NE(question->getParent(), nullptr);
    EXPECT_NE(permission->getParent(), nullptr);
}

}  // namespace
