/*
 * Binds update messages with one to three buttons to a dialog that is created but never shown,
 * then checks the panel's height and each button's place and look. The messages give every button
 * a different action.
 */
#include "app/UpdateDialog.h"

#include "engine/render/Label.h"
#include "framework/ui/widgets/FlatButton.h"
#include "tests/game/classic/GameSceneFixture.h"

namespace {

class UpdateDialogTest : public classic_test::GameSceneTest {};

TEST_F(UpdateDialogTest, ButtonsAreStyledByIndexAndStackedUnderTheMessage) {
    struct Case {
        int buttons;
        float area;                  // the buttons' share of the panel
        std::vector<float> bottoms;  // each button's bottom edge
        std::vector<bool> links;
    };
    // The area grows by 151 for each button with a background: 151 - 35 + 60 = 176 for one, 302 -
    // 35 + 60 = 327 for two. The last button of two or three is a link and adds nothing.
    const Case cases[] = {
        {1, 151.0f - 35.0f + 60.0f, {60.0f}, {false}},
        {2, 176.0f, {60.0f, -56.0f}, {false, true}},
        {3, 302.0f - 35.0f + 60.0f, {211.0f, 60.0f, -71.0f}, {false, false, true}},
    };
    const char* actions[] = {"update", "cancel", "skip"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        nlohmann::json message = {{"id", 4}, {"title", "New version"}, {"msg", "Please update."}};
        message["buttons"] = nlohmann::json::array();
        for (int i = 0; i < c.buttons; ++i)
            message["buttons"].push_back({{"title", "B" + std::to_string(i)}, {"action", actions[i]}});
        engine::RefPtr<UpdateDialog> dialog(zorvan::create<UpdateDialog>());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getBgOpacity(), 205);
        dialog->bindMessage(message);
        EXPECT_EQ(dialog->getTitleLabel()->getString(), "New version");
        engine::Label* text = dialog->getMessageLabel();
        EXPECT_EQ(text->getString(), "Please update.");
        engine::Node* content = dialog->getContent();
        // With one button and a text 100 high the panel is 100 + 171 + 60 + 176 = 507.
        EXPECT_FLOAT_EQ(content->getContentSize().height,
                        text->getContentSize().height * text->getScaleY() + 171.0f + 60.0f + c.area);
        for (int i = 0; i < c.buttons; ++i) {
            auto* button = dynamic_cast<zorvan::FlatButton*>(content->getChildByTag(i));
            ASSERT_NE(button, nullptr) << i;
            // The position is that of the anchor, so the scaled part below it is taken off: 116
            // high, anchored at 0.5 and placed at 118 gives 60.
            const float bottom = button->getPositionY() -
                                 button->getContentSize().height * button->getScaleY() * button->getAnchorPoint().y;
            EXPECT_FLOAT_EQ(bottom, c.bottoms[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(button->getBackground() == nullptr, c.links[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(button->getUnderline() != nullptr, c.links[static_cast<std::size_t>(i)]) << i;
        }
    }
}

}  // namespace
