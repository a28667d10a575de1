/*
 * Checks an outlined text field and a widget that sizes itself to a label. The field wraps an edit
 * box and draws its own frame, so the tests look at the box's geometry, the drawn rectangle and
 * the text that reaches the callback. Text typed into the box travels through the field to the
 * callback, while text set by the program does not. The last test covers the label widget, which
 * takes its size once, when the label is added.
 */
#include "framework/ui/widgets/TextField.h"

#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/TextWidget.h"
#include "tests/framework/ui/widgets/WidgetFixture.h"

namespace {

using engine::Color4B;
using engine::Size;
using engine::Vec2;
using zorvan::TextField;

class TextFieldTest : public widget_test::WidgetFixture {
protected:
    // Expects a single rectangle from the origin to the given size. One primitive also means that
    // a redraw cleared the old frame rather than drawing over it.
    static void expectFrame(const TextField* field, const Size& size, const Color4B& color) {
        const auto& primitives = field->getFrame()->getPrimitives();
        ASSERT_EQ(primitives.size(), 1u);
        EXPECT_EQ(primitives[0].kind, engine::DrawNode::Primitive::Kind::Rect);
        EXPECT_EQ(primitives[0].color, engine::Color4F(color));
        EXPECT_FLOAT_EQ(field->getFrame()->getLineWidth(), 2);
        float maxX = 0;
        float maxY = 0;
        // The farthest corner is found by maximum, so the check does not depend on the order of
        // the rectangle's points.
        for (const Vec2& p : primitives[0].points) {
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        EXPECT_EQ(Vec2(maxX, maxY), Vec2(size.width, size.height));
    }
};

TEST_F(TextFieldTest, EditBoxSitsInsideAGreyFrame) {
    auto* field = zorvan::make<TextField>(scene(), Size(600, 60));
    engine::EditBox* box = field->getEditBox();
    ASSERT_NE(box, nullptr);
    // 8 points narrower on either side and 4 lower above and below: 600 - 16 by 60 - 8, centred in
    // the field.
    EXPECT_EQ(box->getContentSize(), Size(584, 52));
    EXPECT_EQ(box->getPosition(), Vec2(300, 30));
    EXPECT_EQ(box->getFontSize(), 28);
    EXPECT_EQ(box->getFontColor(), Color4B(51, 51, 51, 255));
    EXPECT_EQ(field->getContentSize(), Size(600, 60));
    EXPECT_EQ(field->getAnchorPoint(), Vec2(0.5f, 0.5f));
    expectFrame(field, {600, 60}, {51, 51, 51, 255});

    auto* small = zorvan::make<TextField>(scene(), Size(200, 40), 28.9f);
    EXPECT_EQ(small->getEditBox()->getFontSize(), 28) << "the size is truncated";
}

TEST_F(TextFieldTest, FrameIsRedrawnAtTheCurrentSize) {
    auto* field = zorvan::make<TextField>(scene(), Size(600, 60));
    field->setContentSize({400, 80});
    // Changing the colour draws the frame again. It has to use the size set just before, not the
    // 600 by 60 the field was created with.
    field->setOutlineColor({255, 0, 0, 255});
    expectFrame(field, {400, 80}, {255, 0, 0, 255});
}

TEST_F(TextFieldTest, TextChangesReachTheCallback) {
    auto* field = zorvan::make<TextField>(scene(), Size(600, 60));
    std::vector<std::string> heard;
    field->setTextChangedCallback([&](const std::string& text) { heard.push_back(text); });
    field->setString("ab");
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_TRUE(heard.empty()) << "the program's own change is not reported";
    field->getEditBox()->openKeyboard();
    EXPECT_TRUE(logs().contains("editBoxEditingDidBegin"));
    // Edits through the box are reported one by one with the whole text after the change, not the
    // typed piece: "abc", then "ab".
    field->getEditBox()->insertText("c");
    field->getEditBox()->deleteBackward();
    EXPECT_EQ(heard, (std::vector<std::string>{"abc", "ab"}));
    field->getEditBox()->pressReturn();
    field->setInputFlag(engine::EditBox::InputFlag::Password);
    // The same three-byte mark twice, one for each character of "ab"; only the display is masked.
    EXPECT_EQ(field->getEditBox()->getDisplayedText(), "\xE2\x80\xA2\xE2\x80\xA2");
}

TEST_F(TextFieldTest, TextWidgetTakesItsSizeOnlyFromAFirstChildLabel) {
    auto* widget = zorvan::make<zorvan::TextWidget>(scene());
    engine::Label* label = engine::Label::createWithSystemFont("Hello", "", 30);
    widget->addChild(label);
    const Size size = label->getContentSize();
    EXPECT_EQ(widget->getContentSize(), size);
    EXPECT_EQ(label->getPosition(), Vec2(size.width / 2, size.height / 2));
    EXPECT_EQ(widget->getLabel(), label);
    // A longer text makes the label wider, but the widget does not follow.
    label->setString("Hello, world");
    EXPECT_EQ(widget->getContentSize(), size) << "the size taken when the label was added";

    auto* sprites = zorvan::make<zorvan::TextWidget>(scene());
    sprites->setContentSize({10, 10});
    // A plain node comes first here, so the label after it is neither adopted nor measured, and
    // the size set by hand stays.
    sprites->addChild(engine::Node::create());
    sprites->addChild(engine::Label::createWithSystemFont("Later", "", 30));
    EXPECT_EQ(sprites->getContentSize(), Size(10, 10));
    EXPECT_EQ(sprites->getLabel(), nullptr);
    EXPECT_TRUE(sprites->isCascadeOpacityEnabled());
}

}  // namespace
