/*
 * Checks which engine class each container element becomes and how its direction words are read.
 * The tables pair an attribute with the enum value it must produce, including words that are not
 * recognised and the case where the attribute is absent. Layout and ListView accept different
 * spellings of the same word, so their tables must be kept apart.
 */
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "tests/framework/ui/layout/LayoutTest.h"

namespace {

class ContainerElementsTest : public layout_test::LayoutTest {};

TEST_F(ContainerElementsTest, LayoutOrientationKeepsItsSpelling) {
    using Type = engine::Layout::Type;
    struct Case {
        const char* orientation;
        Type type;
    };
    // Layouts in use depend on "horizantal"; the usual spelling is unknown to this element and
    // ends as Absolute, just like an empty value.
    for (const Case& c :
         {Case{"vertical", Type::Vertical}, Case{"horizantal", Type::Horizontal}, Case{"horizontal", Type::Absolute},
          Case{"relative", Type::Relative}, Case{"", Type::Absolute}}) {
        auto* layout =
            dynamic_cast<engine::Layout*>(build(std::string("<Layout orientation='") + c.orientation + "'/>"));
        ASSERT_NE(layout, nullptr) << c.orientation;
        EXPECT_EQ(layout->getLayoutType(), c.type) << c.orientation;
    }
}

TEST_F(ContainerElementsTest, ListViewDirectionAndMargin) {
    using Direction = engine::ScrollView::Direction;
    struct Case {
        const char* attributes;
        Direction direction;
    };
    // Here the usual spelling is the known one, and an unknown word gives None. Without "dir" the
    // list keeps its own default, which is read from a fresh ListView so that the test does not
    // fix its value.
    const Case cases[] = {
        {"dir='both'", Direction::Both},
        {"dir='vertical'", Direction::Vertical},
        {"dir='horizontal'", Direction::Horizontal},
        {"dir='horizantal'", Direction::None},
        {"", engine::ListView::create()->getDirection()},
    };
    for (const Case& c : cases) {
        auto* list =
            dynamic_cast<engine::ListView*>(build(std::string("<ListView itemMargin='12' ") + c.attributes + "/>"));
        ASSERT_NE(list, nullptr) << c.attributes;
        EXPECT_EQ(list->getDirection(), c.direction) << c.attributes;
        EXPECT_EQ(list->getItemsMargin(), 12.0f);
    }
}

TEST_F(ContainerElementsTest, PlainContainersWidgetsAndCheckBoxes) {
    frame("common/box.png", {40, 40});
    frame("common/tick.png", {30, 30});
    auto* box = dynamic_cast<engine::CheckBox*>(build("<CheckBox bg='common/box.png' cross='common/tick.png'/>"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getBackgroundFrameName(), "common/box.png");
    EXPECT_EQ(box->getCrossFrameName(), "common/tick.png");
    EXPECT_NE(dynamic_cast<engine::Widget*>(build("<Widget/>")), nullptr);
    // A Container is a plain node and not a Widget, yet it still takes children.
    engine::Node* container = build("<Container><Column/></Container>");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Widget*>(container), nullptr);
    EXPECT_EQ(container->getChildrenCount(), 1u);
}

}  // namespace
