/*
 * Checks the safe screen area, moving a node between parents, and fitting a label into a box. The
 * safe area is computed once from insets that the Java side reports and is then cached, so a
 * change of screen size shows only after a reset. Moving a node has to keep its place on screen
 * and its scheduled work, even when the new parent is scaled or is a scrolled view. Label fitting
 * lowers the font size first and scales the node when that is not enough.
 */
#include "framework/ui/util/ScreenUtils.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/JavaBridge.h"
#include "engine/render/Label.h"
#include "engine/ui/ScrollView.h"
#include "framework/ui/text/LabelFactory.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"

namespace {

using engine::Node;
using engine::Vec2;
using testing_support::EngineTest;

class ScreenUtilsTest : public EngineTest {};

TEST_F(ScreenUtilsTest, SafeAreaFromInsetsIsCached) {
    director()->setHeadlessVisibleSize({750, 1624});
    testing_support::JavaSideRecorder java;
    testing_support::JavaAnswer insets;
    insets.ints = std::vector<std::int32_t>{30, 0, 0, 88};  // bottom, left, right, top
    java.handle(engine::JavaBridge::kEngineSupportClass, "getSafeInsets", "()[I", insets);
    // The height is 1624 - 30 - 88 = 1506 and the area starts above the bottom inset.
    EXPECT_EQ(zorvan::getSafeAreaRect(), engine::Rect(0, 30, 750, 1506));
    director()->setHeadlessVisibleSize({750, 1334});
    // The visible size has changed, yet the cached rectangle still comes back; after the reset it
    // is 1334 - 118 = 1216 high.
    EXPECT_EQ(zorvan::getSafeAreaRect(), engine::Rect(0, 30, 750, 1506));
    zorvan::resetSafeAreaRect();
    EXPECT_EQ(zorvan::getSafeAreaRect(), engine::Rect(0, 30, 750, 1216));
}

TEST_F(ScreenUtilsTest, SafeAreaWithoutAnAnswerIsTheVisibleArea) {
    director()->setHeadlessVisibleSize({750, 1334});
    // This holds only if no rectangle is left in the cache from an earlier test.
    EXPECT_EQ(zorvan::getSafeAreaRect(), engine::Rect(0, 0, 750, 1334));
}

TEST_F(ScreenUtilsTest, ResetParentKeepsTheScreenPositionAndTheWork) {
    Node* from = Node::create();
    from->setPosition(100, 100);
    scene()->addChild(from);
    Node* to = Node::create();
    to->setPosition(50, 0);
    to->setScale(2);
    scene()->addChild(to);
    Node* node = Node::create();
    node->setPosition(10, 20);
    from->addChild(node);
    int ticks = 0;
    node->schedule([&ticks](float) { ++ticks; }, 0.0f, "tick");
    step();
    engine::AutoreleasePool::shared()->clear();  // the parent's reference is the only one left

    // Taken before the move, since the old parent is needed to work out the screen position.
    Vec2 before = node->getParent()->convertToWorldSpace(node->getPosition());
    zorvan::resetParent(node, to);
    EXPECT_EQ(node->getParent(), to);
    // The node stands at (110, 120) on screen. Less the new parent's (50, 0) that is (60, 120),
    // and halved for its scale of 2 it is (30, 60).
    EXPECT_EQ(node->getPosition(), Vec2(30, 60));
    EXPECT_EQ(to->convertToWorldSpace(node->getPosition()), before);
    // Removing a node from its parent normally ends its scheduled work, so the move must not go
    // through a plain cleanup.
    EXPECT_TRUE(node->isScheduled("tick"));
    int ticksBefore = ticks;
    step();
    EXPECT_GT(ticks, ticksBefore);

    Node* loose = Node::create();
    loose->setPosition(5, 5);
    zorvan::resetParent(loose, to);
    EXPECT_EQ(loose->getParent(), to);
    // A node without a parent has no screen position to keep, so its coordinates are taken over
    // unconverted.
    EXPECT_EQ(loose->getPosition(), Vec2(5, 5));
}

TEST_F(ScreenUtilsTest, ResetParentIntoAScrolledScrollView) {
    auto* scrollView = engine::ScrollView::create();
    scrollView->setContentSize({400, 600});
    scrollView->setPosition(100, 200);
    scrollView->setInnerContainerSize({400, 1500});
    scrollView->setInnerContainerPosition({0, -300});
    scene()->addChild(scrollView);
    Node* node = Node::create();
    node->setPosition(250, 500);
    scene()->addChild(node);

    zorvan::resetParent(node, scrollView);
    // The node has to join the inner container, not the view itself, or it would not scroll with
    // the content.
    ASSERT_EQ(node->getParent(), scrollView->getInnerContainer());
    // The inner container's origin is at (100, 200 - 300) = (100, -100) on screen, so (250, 500)
    // becomes (150, 600).
    EXPECT_EQ(node->getPosition(), Vec2(150, 600));
    EXPECT_EQ(node->getParent()->convertToWorldSpace(node->getPosition()), Vec2(250, 500));
}

TEST_F(ScreenUtilsTest, ScaleToFitShrinksThenScales) {
    engine::Label* fits = zorvan::makeTTF(nullptr, "Hi", 20, engine::Color4B(255, 255, 255, 255));
    zorvan::scaleToFit(fits, {400, 100}, 10, false);
    EXPECT_EQ(zorvan::getFontSize(fits), 20.0f);
    EXPECT_EQ(fits->getScale(), 1.0f);
    // A text that fits keeps its font size and scale but still gets the box width as its wrapping
    // width.
    EXPECT_EQ(fits->getDimensions().width, 400.0f);

    engine::Label* tall = zorvan::makeTTF(nullptr, "A fairly long line of words", 40, engine::Color4B(0, 0, 0, 255));
    zorvan::scaleToFit(tall, {200, 20}, 30, true);
    // The font goes down from 40 only to the given floor of 30.
    EXPECT_EQ(zorvan::getFontSize(tall), 30.0f);
    EXPECT_EQ(tall->getLineHeight(), 30.0f);
    EXPECT_LT(tall->getScale(), 1.0f);
    engine::Size size = tall->getContentSize();
    // One line of 30 is already higher than the box of 20, so the scale has to cover the rest. The
    // content size is unscaled, hence the product.
    EXPECT_LE(size.height * tall->getScale(), 20.0f + 1e-3f);
}

}  // namespace
