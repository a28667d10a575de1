/*
 * Drives an edit box through typing, deleting, return and closing the keyboard, and checks its
 * text, its labels and the reports to its delegate. The delegate writes each report as a string
 * into one journal, so a test can compare a whole session, order included. Editing has to be
 * opened by a tap or openKeyboard() before typed input counts, while setText() works at any time
 * and reports nothing.
 */
#include "engine/ui/EditBox.h"

#include "engine/render/Label.h"

#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

namespace {

using engine::EditBox;
using engine::EditBoxDelegate;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class JournalDelegate : public EditBoxDelegate {
public:
    std::vector<std::string> calls;
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("began"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("changed:" + text); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("ended"); }
    // Folds every end action but Return into "ended:other".
    void editBoxEditingDidEndWithAction(EditBox*, EndAction action) override {
        calls.push_back(action == EndAction::Return ? "ended:return" : "ended:other");
    }
};

class EditBoxTest : public ui_test::UiFixture {
protected:
    // 600 x 60 centred at (375, 500).
    EditBox* addBox() {
        EditBox* box = EditBox::create({600, 60}, engine::Node::create());
        box->setPosition(375, 500);
        // The box is handed a plain pointer to the fixture's member, so the reports of all boxes
        // in a test go to one journal.
        box->setDelegate(&m_delegate);
        scene()->addChild(box);
        return box;
    }
    JournalDelegate m_delegate;
};

// Deleting is reported as a change with the shortened text. Return first ends the editing, with
// both end reports, and only then sends its own.
TEST_F(EditBoxTest, DelegateHearsATypingSessionInOrder) {
    EditBox* box = addBox();
    tap({375, 500});  // a tap opens the keyboard
    EXPECT_TRUE(box->isEditing());
    box->insertText("ab");
    box->insertText("c");
    box->deleteBackward();
    box->pressReturn();
    EXPECT_THAT(m_delegate.calls,
                ElementsAre("began", "changed:ab", "changed:abc", "changed:ab", "ended", "ended:return", "return"));
    EXPECT_EQ(box->getText(), "ab");
    EXPECT_FALSE(box->isEditing());
}

TEST_F(EditBoxTest, ClosingTheKeyboardEndsWithoutReturn) {
    EditBox* box = addBox();
    box->openKeyboard();
    box->openKeyboard();  // already editing: no second began
    box->replaceText("pasted");
    box->replaceText("pasted");  // no change, no report
    box->closeKeyboard();
    // Closing a box that is no longer being edited adds no second pair of end reports.
    box->closeKeyboard();
    EXPECT_THAT(m_delegate.calls, ElementsAre("began", "changed:pasted", "ended", "ended:other"));
}

TEST_F(EditBoxTest, TypingNeedsFocusAndSetTextReportsNothing) {
    EditBox* box = addBox();
    // Without focus both calls are ignored: no text and no report.
    box->insertText("x");
    box->deleteBackward();
    box->setText("from code");
    EXPECT_THAT(m_delegate.calls, IsEmpty());
    EXPECT_EQ(box->getText(), "from code");
}

// The limit counts UTF-8 characters, and 0 means none. Three two-byte characters under a limit of
// 2 leave two characters, which are four bytes. Input that is too long is cut to what fits, not
// refused whole.
TEST_F(EditBoxTest, MaximumLengthRefusesLongerInputInCharacters) {
    struct Case {
        const char* name;
        int maxLength;
        std::vector<std::string> typed;
        std::string expected;
        // The number of reports: typing into a full box changes nothing and so adds none.
        std::size_t changes;
    };
    const Case cases[] = {
        {"cut to fit", 3, {"abcdef"}, "abc", 1},
        {"full box ignores more", 3, {"abc", "d"}, "abc", 1},
        {"counts characters, not bytes", 2, {"\xC3\xA4\xC3\xB6\xC3\xBC"}, "\xC3\xA4\xC3\xB6", 1},
        {"no limit", 0, {"abcdefghijklmnopqrstuvwxyz"}, "abcdefghijklmnopqrstuvwxyz", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBox* box = addBox();
        box->setMaxLength(c.maxLength);
        box->openKeyboard();
        // Drops the "began" entry, so that only changes are counted.
        m_delegate.calls.clear();
        for (const std::string& text : c.typed) box->insertText(text);
        EXPECT_EQ(box->getText(), c.expected);
        EXPECT_EQ(m_delegate.calls.size(), c.changes);
        // The box is still being edited here; without a delegate its removal cannot write into the
        // journal of the next case.
        box->setDelegate(nullptr);
        box->removeFromParent();
    }
}

TEST_F(EditBoxTest, DeletingRemovesWholeCharacters) {
    EditBox* box = addBox();
    box->openKeyboard();
    box->insertText("a\xE2\x82\xAC");  // "a€"
    // The last character takes three bytes, and all of them must go; removing one would leave
    // broken UTF-8.
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "a");
}

TEST_F(EditBoxTest, PasswordFlagShowsBulletsAndEmptyTextShowsThePlaceholder) {
    EditBox* box = addBox();
    box->setPlaceHolder("Email");
    EXPECT_EQ(box->getDisplayedText(), "Email");
    box->setText("p\xC3\xA4ss");
    EXPECT_EQ(box->getDisplayedText(), "p\xC3\xA4ss");
    box->setInputFlag(EditBox::InputFlag::Password);
    // One bullet per character: the text has five bytes but four characters.
    EXPECT_EQ(box->getDisplayedText(), "\u2022\u2022\u2022\u2022");
    // Fixes the numeric values, so that reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(EditBox::InputMode::SingleLine), 6);
    EXPECT_EQ(static_cast<int>(EditBox::InputFlag::Password), 0);
}

TEST_F(EditBoxTest, LabelsShowThePlaceholderOrTheText) {
    EditBox* box = addBox();
    box->setPlaceHolder("Your email");
    box->setPlaceholderFontSize(36);
    box->setPlaceholderFontColor({190, 173, 213, 255});
    box->setFontSize(28);
    engine::Label* text = box->getTextLabel();
    engine::Label* placeholder = box->getPlaceholderLabel();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(placeholder, nullptr);
    // One of the two labels is visible at a time, chosen by whether the box has text.
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_FALSE(text->isVisible());
    EXPECT_EQ(placeholder->getString(), "Your email");
    EXPECT_EQ(placeholder->getSystemFontSize(), 36.0f);
    EXPECT_EQ(placeholder->getTextColor(), engine::Color4B(190, 173, 213, 255));

    box->openKeyboard();
    box->insertText("me");
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->getString(), "me");
    EXPECT_EQ(text->getSystemFontSize(), 28.0f);
    EXPECT_GT(text->getContentSize().width, 0.0f);  // measured with the real font
    box->setInputFlag(EditBox::InputFlag::Password);
    // The label shows the mask, one bullet for each letter of "me".
    EXPECT_EQ(text->getString(), "\u2022\u2022");

    // Right-to-left languages: the text hangs from the right edge of the box.
    box->setTextHorizontalAlignment(EditBox::TextAlignment::Right);
    EXPECT_EQ(text->getAnchorPoint(), engine::Vec2(1.0f, 0.5f));
    // The box is 600 x 60, so the label's right edge sits 5 inside the box's right edge, at half
    // its height.
    EXPECT_EQ(text->getPosition(), engine::Vec2(595, 30));
}

// A full return would go on with "ended:return" and "return". The delegate removes itself during
// the first end report, so the box must look at its delegate again before each further call.
TEST_F(EditBoxTest, DelegateMayDropItselfWhileEditingEnds) {
    struct Dropping : JournalDelegate {
        void editBoxEditingDidEnd(EditBox* box) override {
            JournalDelegate::editBoxEditingDidEnd(box);
            box->setDelegate(nullptr);
        }
    } dropping;
    EditBox* box = addBox();
    box->setDelegate(&dropping);
    box->openKeyboard();
    box->pressReturn();
    EXPECT_THAT(dropping.calls, ElementsAre("began", "ended"));
}

}  // namespace
