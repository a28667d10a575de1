/*
 * Covers the two update prompts: the one built from a server message, and the push prompt that
 * moves along when the scene changes. For the first, messages with zero to four buttons are bound
 * and the resulting sizes, places and backgrounds are compared with a table. For the second, the
 * recorded events and opened links show what the player did. Both kinds are shown over a running
 * scene.
 */
#include "app/PushUpdateDialog.h"
#include "app/UpdateDialog.h"

#include "engine/render/Label.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "tests/app/AppTestFixture.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

class PlainScene : public zorvan::StatefulScene {
public:
    // Hands out a state made for this same scene type, which is all the scene changes in these
    // tests need.
    zorvan::SceneState* getState() override { return zorvan::makeState<PlainScene>(); }
};

/// The game's prompt over a layout that has a title but no message label.
class TitleOnlyUpdateDialog : public UpdateDialog {
protected:
    // Fills m_content itself instead of calling the base version. The layout has no message label,
    // so getMessageLabel returns null and bindMessage has to size the panel without one.
    void makeContent() override {
        m_content = zorvan::makeNodeWithXmlData(
            nullptr,
            R"(<Scale9 src="dialog/bg.png" rect="30,30,10,10" size="600,500" anchor="0.5,0.5" align="center">)"
            R"(<Label id="label_title" text="" textSize="44" anchor="0.5,0.5"/></Scale9>)",
            json::object());
    }
};

class UpdatePromptsTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The button backgrounds and the dialog panel are frames of these sheets, so they are
        // loaded before a prompt is made.
        loadSharedSheets();
    }
    static json message(int buttons) {
        json list = json::array();
        // Every button has the same action, so a difference in style can only come from its index
        // or the count.
        for (int i = 0; i < buttons; ++i) list.push_back({{"title", "B" + std::to_string(i)}, {"action", "cancel"}});
        return {{"id", 7}, {"title", "A new version"}, {"msg", "Faster boards and fixes."}, {"buttons", list}};
    }
};

TEST_F(UpdatePromptsTest, TheButtonsAreStyledAndStackedByTheirCount) {
    enum Style { Blue, Green, Link };
    struct Row {
        int buttons;
        std::vector<Style> styles;
        std::vector<float> bottoms;
        float area;
    };
    // The area is 25 plus 151 for each blue or green button: 25, 176, 176, 327 and 327. Links add
    // nothing, which is why two buttons need no more than one, and four no more than three.
    const Row rows[] = {
        {0, {}, {}, 25.0f},
        {1, {Blue}, {60.0f}, 176.0f},
        {2, {Blue, Link}, {60.0f, -56.0f}, 176.0f},
        {3, {Blue, Green, Link}, {211.0f, 60.0f, -71.0f}, 327.0f},
        {4, {Blue, Green, Link, Link}, {211.0f, 60.0f, -71.0f, -242.0f}, 327.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.buttons);
        UpdateDialog* dialog = zorvan::show<UpdateDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getBgOpacity(), 205);
        dialog->bindMessage(message(row.buttons));
        EXPECT_EQ(dialog->getTitleLabel()->getString(), "A new version");
        engine::Label* text = dialog->getMessageLabel();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), "Faster boards and fixes.");
        const float h = text->getContentSize().height * text->getScaleY();
        // 231 is the fixed part. A text 100 high with three buttons gives 100 + 231 + 327 = 658.
        EXPECT_FLOAT_EQ(dialog->getContent()->getContentSize().height, h + 231.0f + row.area);
        for (int i = 0; i < row.buttons; ++i) {
            SCOPED_TRACE(i);
            auto* button = dynamic_cast<zorvan::FlatButton*>(dialog->getContent()->getChildByTag(i));
            ASSERT_NE(button, nullptr);
            const float bottom = button->getPositionY() -
                                 button->getContentSize().height * button->getScaleY() * button->getAnchorPoint().y;
            EXPECT_NEAR(bottom, row.bottoms[static_cast<std::size_t>(i)], 0.01f);
            switch (row.styles[static_cast<std::size_t>(i)]) {
                case Blue:
                    EXPECT_EQ(button->getBackgroundName(), "common/btn_blue_nor.png");
                    break;
                case Green:
                    EXPECT_EQ(button->getBackgroundName(), "common/btn_green_nor.png");
                    break;
                case Link:
                    EXPECT_EQ(button->getBackgroundName(), "");
                    EXPECT_NE(button->getUnderline(), nullptr);
                    break;
            }
            // Only buttons with a background have the fixed size.
            if (row.styles[static_cast<std::size_t>(i)] != Link) {
                EXPECT_EQ(button->getContentSize(), engine::Size(474, 116));
            }
        }
        // Takes the prompt away before the next row shows its own; the pointer is not used after
        // this.
        dialog->removeFromParent();
    }
}

TEST_F(UpdatePromptsTest, WithoutAMessageLabelTheVisibleHeightStandsIn) {
    TitleOnlyUpdateDialog* dialog = zorvan::show<TitleOnlyUpdateDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getMessageLabel(), nullptr);
    dialog->bindMessage(message(1));
    // The visible height takes the place of the text's height: 1280 would give 1280 + 231 + 176 =
    // 1687.
    EXPECT_FLOAT_EQ(dialog->getContent()->getContentSize().height,
                    director()->getVisibleSize().height + 231.0f + 176.0f);
}

TEST_F(UpdatePromptsTest, ThePushPromptStaysAcrossAChangeAndReportsWhatThePlayerDid) {
    ASSERT_NE(zorvan::replaceSceneWithoutAnim<PlainScene>(), nullptr);
    step();
    // Held by reference because the prompt changes its parent and is later removed, and its parent
    // is read after both.
    engine::RefPtr<PushUpdateDialog> prompt = zorvan::show<PushUpdateDialog>();
    ASSERT_NE(prompt.get(), nullptr);
    EXPECT_EQ(events(), std::vector<std::string>{"Update_page_show"});
    PlainScene* next = zorvan::replaceSceneWithAnim<PlainScene>("trans/fade_in");
    ASSERT_NE(next, nullptr);
    // Two seconds let the fade end, so that the new scene itself is running and the prompt has its
    // final parent.
    advance(2.0f);
    ASSERT_EQ(director()->getRunningScene(), next);
    EXPECT_EQ(prompt->getParent(), next);
    // The move to another scene must not count as a second showing.
    EXPECT_EQ(events(), std::vector<std::string>{"Update_page_show"}) << "shown once";

    tap(prompt.get(), "btn_update");
    advance(1.0f);
    EXPECT_EQ(openedLinks(), std::vector<std::string>{"market://details?id=" + fenwa::getPackage()});
    EXPECT_EQ(events(), (std::vector<std::string>{"Update_page_show", "Update_page_click"}));
    EXPECT_EQ(prompt->getParent(), nullptr);

    // Drops the recorded events and links, so the second prompt's lists start from nothing.
    java.clear();
    engine::RefPtr<PushUpdateDialog> second = zorvan::show<PushUpdateDialog>();
    ASSERT_NE(second.get(), nullptr);
    advance(0.5f);
    tap(second.get(), "btn_close");
    advance(1.0f);
    // Closing reports a cancel instead of a click and opens no link.
    EXPECT_EQ(events(), (std::vector<std::string>{"Update_page_show", "Update_page_cancel"}));
    EXPECT_TRUE(openedLinks().empty());
    EXPECT_EQ(second->getParent(), nullptr);
}

}  // namespace
