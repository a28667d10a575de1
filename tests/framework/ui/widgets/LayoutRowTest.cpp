/*
 * Checks how a row mirrors its children for a right-to-left language, here 12, and leaves them
 * alone otherwise. Children are placed from the left, and the mirroring shows up after a step, so
 * the tests change the row or the language, step, and then read positions. A row without a size is
 * expected to take one from further up the tree.
 */
#include "framework/ui/widgets/LayoutRow.h"

#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "tests/framework/ui/widgets/WidgetFixture.h"

namespace {

using engine::Vec2;
using zorvan::LayoutRow;

class LayoutRowTest : public widget_test::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        zorvan::setSupportedLangs({0, 12});
    }
    // The anchor is on the left edge, so x is the gap to the row's left side and mirroring is easy
    // to read.
    static engine::Node* child(float x, float width) {
        engine::Node* node = engine::Node::create();
        node->setContentSize({width, 20});
        node->setAnchorPoint({0, 0.5f});
        node->setPosition(x, 30);
        return node;
    }
};

TEST_F(LayoutRowTest, MirrorsOnlyInARightToLeftLanguage) {
    auto* row = zorvan::make<LayoutRow>(scene(), true);
    row->setContentSize({200, 60});
    engine::Node* first = child(10, 50);
    row->addChild(first);
    step();
    EXPECT_EQ(first->getPosition(), Vec2(10, 30)) << "English: nothing moves";
    EXPECT_FALSE(row->isLayoutDirty());

    zorvan::setLang(12);
    // Only the language has changed since the row reported clean, so the dirty state depends on it
    // too.
    EXPECT_TRUE(row->isLayoutDirty()) << "it stayed dirty for a later switch";
    step();
    // 200 - 10 = 190, and the anchor moves to the right edge, so the gap of 10 is now on the
    // right.
    EXPECT_EQ(first->getPosition(), Vec2(190, 30));
    EXPECT_EQ(first->getAnchorPoint(), Vec2(1, 0.5f));

    engine::Node* later = child(70, 40);
    row->addChild(later);
    step();
    EXPECT_EQ(first->getPosition(), Vec2(190, 30)) << "mirrored children are not flipped back";
    // Only the new child moves, 200 - 70 = 130; mirroring the first again would put it back at 10.
    EXPECT_EQ(later->getPosition(), Vec2(130, 30));
}

TEST_F(LayoutRowTest, RowThatDoesNotFollowRightToLeftNeverMoves) {
    zorvan::setLang(12);
    auto* row = zorvan::make<LayoutRow>(scene(), false);
    row->setContentSize({200, 60});
    engine::Node* first = child(10, 50);
    row->addChild(first);
    step();
    EXPECT_EQ(first->getPosition(), Vec2(10, 30));
}

TEST_F(LayoutRowTest, RowWithoutASizeTakesItsNearestSizedAncestors) {
    zorvan::setLang(12);
    engine::Node* panel = engine::Node::create();
    panel->setContentSize({400, 100});
    scene()->addChild(panel);
    engine::Node* holder = engine::Node::create();  // no size of its own
    panel->addChild(holder);
    auto* row = zorvan::make<LayoutRow>(holder);
    engine::Node* first = child(10, 50);
    first->setScale(2);
    row->addChild(first);
    step();
    EXPECT_EQ(row->getContentSize(), engine::Size(400, 100));
    // 400 - 10 = 390: the child's scale of 2 plays no part, since x and anchor alone are mirrored.
    EXPECT_FLOAT_EQ(first->getPositionX(), 390);
}

}  // namespace
