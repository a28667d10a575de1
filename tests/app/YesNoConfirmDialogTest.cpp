/*
 * Drives the yes/no dialog the way a player does and checks what its callback receives. Each case
 * opens a fresh dialog through open(), answers by button or back key, lets time run on and then
 * compares the shared results list and the dialog's parent.
 */
#include "app/YesNoConfirmDialog.h"

#include "engine/render/Label.h"
#include "tests/game/classic/GameSceneFixture.h"

namespace {

class YesNoConfirmDialogTest : public classic_test::GameSceneTest {
protected:
    // The RefPtr keeps the dialog alive after it closes, so the test can still ask for its parent.
    engine::RefPtr<YesNoConfirmDialog> open() {
        engine::RefPtr<YesNoConfirmDialog> dialog(zorvan::show<YesNoConfirmDialog>("Leave now?"));
        if (dialog)
            dialog->setCallback([this](int result) { results.push_back(result); });
        advance(0.6f);  // past the entrance
        return dialog;
    }
    std::vector<int> results;
};

TEST_F(YesNoConfirmDialogTest, EachAnswerReportsOnceAndTheBackKeyReportsNothing) {
    struct Case {
        const char* button;  // nullptr: the back key
        std::vector<int> results;
    };
    for (const Case& c : {Case{"btn_yes", {0}}, Case{"btn_cancel", {1}}, Case{nullptr, {}}}) {
        SCOPED_TRACE(c.button ? c.button : "back");
        results.clear();
        engine::RefPtr<YesNoConfirmDialog> dialog = open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(zorvan::findChildById<engine::Label>(dialog->getContent(), "label_back")->getString(), "Leave now?");
        EXPECT_EQ(dialog->getBgOpacity(), 205);
        if (c.button) {
            engine::Node* button = zorvan::findChildById(dialog->getContent(), c.button);
            tapOn(button);
            // The second tap proves that one dialog answers once: two reports would give {0, 0}
            // instead of {0}.
            tapOn(button);
        } else {
            dispatcher()->injectKeyPressed(engine::KeyCode::Back);
            dispatcher()->injectKeyReleased(engine::KeyCode::Back);
            step();
        }
        advance(1.0f);
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(dialog->getParent(), nullptr) << "closed";
    }
}

}  // namespace
