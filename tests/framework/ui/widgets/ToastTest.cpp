/*
 * Checks the short message that appears over the running scene and removes itself. Toast::show
 * builds a background and a label, places them by the visible size and starts a timed fade,
 * returning null when it has no scene or no background picture. The tests therefore set the screen
 * size and register the picture first, then read the children and advance the clock.
 */
#include "framework/ui/widgets/Toast.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/EngineTest.h"

#include <string>

namespace {

using engine::Label;
using engine::NineSliceSprite;
using testing_support::EngineTest;
using zorvan::Toast;

class ToastTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director()->setHeadlessVisibleSize({750, 1334});
        engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("toast_bg.png", {32, 36});
    }
    // The first child that is a label, or null if there is none.
    static Label* labelOf(engine::Node* node) {
        for (engine::Node* child : node->getChildren())
            if (auto* label = dynamic_cast<Label*>(child))
                return label;
        return nullptr;
    }
    // Relies on the background being the first child, which also puts it beneath the text.
    static NineSliceSprite* backgroundOf(engine::Node* node) {
        return dynamic_cast<NineSliceSprite*>(node->getChildren().at(0));
    }
};

TEST_F(ToastTest, ShowsOverTheRunningSceneAQuarterUpAndRemovesItself) {
    Toast* toast = Toast::show("Saved", {10, -20}, 255);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getParent(), scene());
    EXPECT_EQ(toast->getLocalZOrder(), 1000);
    // Half of 750 across and a quarter of 1334 up, 333.5, with the caller's offset added to both.
    EXPECT_EQ(toast->getPosition(), (engine::Vec2{375 + 10, 333.5f - 20}));
    const Label* label = labelOf(toast);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Saved");
    EXPECT_EQ(backgroundOf(toast)->getContentSize(),
              (engine::Size{label->getContentSize().width + 120, label->getContentSize().height + 40}));
    // Corners of 12 points stay unstretched in the 32 by 36 picture, leaving a middle of 8 by 12.
    EXPECT_EQ(backgroundOf(toast)->getCapInsets(), (engine::Rect{12, 12, 8, 12}));
    EXPECT_EQ(toast->getOpacity(), 0);

    // Keeps the toast readable after it has removed itself, which happens between 1.3 and 1.45 s.
    engine::RefPtr<Toast> kept(toast);
    advance(1.3f);
    EXPECT_EQ(toast->getParent(), scene());
    advance(0.15f);
    EXPECT_EQ(toast->getParent(), nullptr);
}

TEST_F(ToastTest, LongTextsWrapAt400) {
    const std::string text = "This message is far too long to fit on one line of a toast at this size";
    // Measures the text unwrapped, to prove that it really is wider than 400; otherwise the
    // wrapping checks would say nothing.
    Label* probe = Label::createWithTTF(text, "fonts/Roboto-Regular.ttf", 32);
    ASSERT_GT(probe->getContentSize().width, 400.0f);
    Toast* toast = Toast::show(text, engine::Vec2::ZERO, 255);
    ASSERT_NE(toast, nullptr);
    const Label* label = labelOf(toast);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 400.0f);
    EXPECT_GT(label->getStringNumLines(), 1);
    // The wrapped 400 plus the same 120 that a short text gets.
    EXPECT_FLOAT_EQ(backgroundOf(toast)->getContentSize().width, 520.0f);
}

TEST_F(ToastTest, AHalfTransparentBackgroundStaysSoWhileTheTextFadesIn) {
    Toast* toast = Toast::show("Half", engine::Vec2::ZERO, 128);
    // By now the fade-in has ended. The toast itself goes to 255 and the background's own 128 is
    // applied within it, so the text becomes opaque and the background does not.
    advance(0.5f);
    EXPECT_EQ(toast->getDisplayedOpacity(), 255);
    EXPECT_EQ(labelOf(toast)->getDisplayedOpacity(), 255);
    EXPECT_EQ(backgroundOf(toast)->getDisplayedOpacity(), 128);
}

TEST_F(ToastTest, NothingWithoutARunningSceneOrBackground) {
    engine::Director::resetForTest();
    EXPECT_EQ(Toast::show("Nobody sees this", engine::Vec2::ZERO, 255), nullptr);
    // The reset took away the fixture's running scene along with the frames, so a new scene is
    // started to leave the missing picture as the only reason for null.
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    director()->runWithScene(scene.get());
    step();
    EXPECT_EQ(Toast::show("No picture", engine::Vec2::ZERO, 255), nullptr);  // the reset dropped the frames
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
