/*
 * Checks how a document, given as XML text, a file path or ready json, becomes a tree of nodes.
 * Many tests pass XML to build() and read names, sizes and positions from the result; others call
 * CustomNodeMaker, layoutRow or layoutColumn directly with prepared json and nodes. Expected
 * values assume a screen of 750 × 1334. One order of steps runs through the cases: a node gets its
 * size first, then its children, then the computed layout, and last its alignment and id, so each
 * step may rely on the ones before it.
 */
#include "framework/ui/layout/NodeMaker.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "framework/ui/layout/CustomNodeMaker.h"
#include "tests/framework/ui/layout/LayoutTest.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/StandinArt.h"
#include "tests/support/WidgetFixtures.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using nlohmann::json;

// Adds nothing to LayoutTest; TEST_F needs a class of this name to group the tests under it.
class NodeMakerTest : public layout_test::LayoutTest {};

// A failed build yields null and leaves nothing behind. The null document and the array go
// straight to the maker with the scene as parent, so the last check would catch a node that was
// attached before the failure was noticed.
TEST_F(NodeMakerTest, NothingBuildsFromAMissingFileAnUnknownRootOrANullDocument) {
    EXPECT_EQ(zorvan::makeNodeWithXml(nullptr, "layout/none/missing.xml", json()), nullptr);
    EXPECT_EQ(build("<Sprit src='a.png'/>"), nullptr);
    EXPECT_EQ(build("<label/>"), nullptr) << "type names compare exactly";
    zorvan::CustomNodeMaker maker;
    EXPECT_EQ(maker.makeNode(scene(), json()), nullptr);
    EXPECT_EQ(maker.makeNode(scene(), json::array({1})), nullptr);
    EXPECT_TRUE(scene()->getChildren().empty());
}

// The pictures, the skeleton and the particle file have to exist before the loop: elements such as
// Sprite, Spine or Particle give null when their source is missing and would then look like
// unknown types.
TEST_F(NodeMakerTest, EveryTypeOfTheVocabularyBuilds) {
    testing_support::useStandinArt();
    frame("common/pic.png", {40, 40});
    frame("level/lv_bar_progress.png", {300, 30});
    testing_support::writeSkeleton(writableDir() / "spine/cat", {{"idle", 1.0f}});
    testing_support::writeParticle(writableDir() / "particle/dust.plist", 1.0f);
    ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / "bg/home.png", 20, 20));
    const char* elements[] = {
        // The framework's 34 types.
        "<Label text='ok'/>",
        "<BMFont font='fonts/number_normal.fnt' text='12'/>",
        "<RichText text='ok'/>",
        "<EditBox size='100,40'/>",
        "<Input size='100,40'/>",
        "<TextWidget/>",
        "<Sprite src='common/pic.png'/>",
        "<BgSprite src='bg/home.png'/>",
        "<RepeatSprite src='common/pic.png' size='80,80'/>",
        "<Scale9 src='common/pic.png'/>",
        "<Particle src='particle/dust.plist'/>",
        "<Spine src='spine/cat'/>",
        "<Button/>",
        "<ScrollView size='100,100'/>",
        "<CheckBox bg='common/pic.png' cross='common/pic.png'/>",
        "<Calendar/>",
        "<ProgressTimer img='common/pic.png'/>",
        "<Line/>",
        "<Rect/>",
        "<Color/>",
        "<Gradient/>",
        "<GradientColor/>",
        "<Clip stencil='common/pic.png'/>",
        "<Container/>",
        "<Column/>",
        "<Row/>",
        "<Widget/>",
        "<Layout/>",
        "<Padding/>",
        "<WrapContent/>",
        "<ListView/>",
        "<ShallowTouches/>",
        "<CircularProgress/>",
        "<ScoreController/>",
        // The game's own types (the framed panel comes with its widget).
        "<GameCoinHud/>",
        "<ShopCoinHud/>",
        "<DialogCoinHud/>",
        "<Drawer/>",
        "<LevelProgress/>",
        "<Version/>",
        "<LevelUpButton/>",
        "<TaskGiftButton/>",
        "<Avatar/>",
    };
    // EXPECT keeps the loop going, so one run names every element that fails to build.
    for (const char* element : elements) EXPECT_NE(build(element), nullptr) << element;
}

// The root is both returned and attached, so the caller has no need to add the returned node
// itself. The id attribute ends up as the node's name.
TEST_F(NodeMakerTest, TheRootIsAddedToTheParentGiven) {
    Node* root = zorvan::makeNodeWithXmlData(scene(), "<Container id='root'/>", json());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), scene());
    EXPECT_EQ(root->getName(), "root");
}

// Four entries stand under the root but two nodes come out. The entries that build nothing leave
// no gap in the child list, which is why the index of a node can differ from the index of its
// entry.
TEST_F(NodeMakerTest, UnknownChildrenAreLeftOutAndTheirSiblingsBuilt) {
    Node* root = build(
        "<Container><Container id='a'/><Unknown id='x'/><Container id='b'>text</Container>"
        "<Animation name='idle'/></Container>");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 2u);
    EXPECT_EQ(root->getChildren()[0]->getName(), "a");
    EXPECT_EQ(root->getChildren()[1]->getName(), "b");
    EXPECT_TRUE(root->getChildren()[1]->getChildren().empty()) << "a Text child builds nothing";
}

// The failing node is not removed and its failure does not travel up. Its size is applied before
// the children are read and its id after them, so it is left at 10 × 10 and without a name.
TEST_F(NodeMakerTest, AFailingChildKeepsWhatItHadAndItsSiblingsAndParentGoOn) {
    // Written as json so that "children" can hold a string where a list is expected.
    const json document = {{"type", "Container"},
                           {"id", "root"},
                           {"children",
                            {{{"type", "Container"}, {"id", "broken"}, {"size", "10,10"}, {"children", "not a list"}},
                             {{"type", "Container"}, {"id", "after"}}}}};
    zorvan::CustomNodeMaker maker;
    Node* root = maker.makeNode(nullptr, document);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "root");
    ASSERT_EQ(root->getChildrenCount(), 2u);
    Node* broken = root->getChildren()[0];
    EXPECT_EQ(broken->getContentSize(), Size(10, 10)) << "the steps before the failure stand";
    EXPECT_EQ(broken->getName(), "") << "the common attributes after it are not applied";
    EXPECT_EQ(root->getChildren()[1]->getName(), "after");
}

// A negative part is replaced by the whole screen length on its axis: -1 gives 750 across, -5
// gives 1334 up. Percentages are taken of the screen as well, and a missing second part counts as
// 0.
TEST_F(NodeMakerTest, SizeSpansTheScreenForNegativePartsAndTakesShares) {
    struct Case {
        const char* size;
        Size expected;
    };
    for (const Case& c :
         {Case{"-1,100", {750, 100}}, Case{"50%,50%", {375, 667}}, Case{"300", {300, 0}}, Case{"20,-5", {20, 1334}}}) {
        Node* node = build(std::string("<Container size='") + c.size + "'/>");
        ASSERT_NE(node, nullptr) << c.size;
        EXPECT_EQ(node->getContentSize(), c.expected) << c.size;
    }
}

// 'no' is not taken as a negative and leaves the default on, while 'False', capital included,
// turns it off.
TEST_F(NodeMakerTest, CascadingOpacityIsOnUnlessTurnedOff) {
    EXPECT_TRUE(build("<Container/>")->isCascadeOpacityEnabled());
    EXPECT_TRUE(build("<Container cascadeOpacity='no'/>")->isCascadeOpacityEnabled());
    EXPECT_FALSE(build("<Container cascadeOpacity='False'/>")->isCascadeOpacityEnabled());
}

// The child can only be placed if the parent already has its 200 × 100 when the children are
// built: 200 - 20 = 180 and 100 - 10 = 90. Setting the size after the children would leave the
// corner nothing to align to.
TEST_F(NodeMakerTest, AlignmentSeesTheParentAndChildrenSeeTheSizeSetBeforeThem) {
    Node* root = build(
        "<Container size='200,100'>"
        "  <Container id='corner' size='20,10' align='rightTop'/>"
        "</Container>");
    ASSERT_NE(root, nullptr);
    Node* corner = zorvan::findChildById(root, "corner");
    ASSERT_NE(corner, nullptr);
    // Anchor (0, 0): the right edge is the parent's width less the child's, not the screen's.
    EXPECT_EQ(corner->getPosition(), Vec2(180, 90));
}

// No size is given, so the column first measures its children: the larger width is 100, the height
// 40 + 10 + 31 = 81. Only then can 'rightBottom' be worked out. The layout also moves the anchor
// to the centre, so half the size is kept clear of the screen's edges: 750 - 50 = 700 across and
// 81 / 2 = 40.5 up.
TEST_F(NodeMakerTest, AColumnsComputedSizeFeedsItsOwnAlignment) {
    Node* column = build(
        "<Column align='rightBottom' marginBetween='10'>"
        "  <Container size='100,40'/><Container size='51,31'/>"
        "</Column>");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->getContentSize(), Size(100, 81));
    EXPECT_EQ(column->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(column->getPosition(), Vec2(750 - 50, 40.5f));
}

TEST_F(NodeMakerTest, RowWithoutSizeUsesWholeNumbers) {
    // Children with "size" stand for widgets measured at 100 × 40 and 51 × 31.
    const json element = {
        {"type", "Row"}, {"marginBetween", "10"}, {"children", {{{"type", "Container"}}, {{"type", "Container"}}}}};
    // layoutRow works on child nodes that already exist and have their sizes, and pairs them with
    // the entries of the json. Both sides are prepared by hand here.
    Node* row = Node::create();
    Node* first = Node::create();
    first->setContentSize({100, 40});
    Node* second = Node::create();
    second->setContentSize({51, 31});
    row->addChild(first);
    row->addChild(second);
    ASSERT_TRUE(zorvan::layoutRow(row, element));
    // The first node is centred at 100 / 2 = 50. The second starts at 100 + 10 = 110 and is
    // centred at 110 + 51 / 2 = 135.5; the row ends at 110 + 51 = 161. The height is that of the
    // tallest child, 40, so both nodes sit at 20.
    EXPECT_EQ(first->getPosition(), Vec2(50, 20));
    EXPECT_EQ(second->getPosition(), Vec2(135.5f, 20));
    EXPECT_EQ(row->getContentSize(), Size(161, 40));
    EXPECT_EQ(row->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // With neither children nor entries the layout still reports success, and the size is zero.
    Node* empty = Node::create();
    ASSERT_TRUE(zorvan::layoutRow(empty, json::object()));
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

// A given size replaces packing by equal slots: 300 / 2 = 150 each, centred at 75 and 225 across
// and at 60 / 2 = 30 up. The second entry's offset then moves its node to 225 + 5 = 230 and 30 - 5
// = 25.
TEST_F(NodeMakerTest, RowWithSizeSharesTheWidthAndKeepsTheSize) {
    const json element = {{"size", "300,60"},
                          {"children", {{{"type", "Container"}}, {{"type", "Container"}, {"offset", "5,-5"}}}}};
    Node* row = Node::create();
    // The size is set on the node as well as in the element, because layoutRow is called here
    // without the maker that would have applied it.
    row->setContentSize({300, 60});
    Node* first = Node::create();
    Node* second = Node::create();
    row->addChild(first);
    row->addChild(second);
    ASSERT_TRUE(zorvan::layoutRow(row, element));
    EXPECT_EQ(first->getPosition(), Vec2(75, 30));
    EXPECT_EQ(second->getPosition(), Vec2(230, 25));
    EXPECT_EQ(row->getContentSize(), Size(300, 60));
}

// Slots are 300 / 3 = 100 high and are counted down from the top edge while y grows upwards, so
// the centres lie at 250, 150 and 50. Offsets are added afterwards: 10 shifts to the right, -5
// shifts down to 45.
TEST_F(NodeMakerTest, ColumnWithSizeStacksFromTheTop) {
    Node* column = build(
        "<Column size='200,300'>"
        "  <Container/><Container offset='10,0'/><Container offset='0,-5'/>"
        "</Column>");
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->getChildrenCount(), 3u);
    EXPECT_EQ(column->getChildren()[0]->getPosition(), Vec2(100, 250));
    EXPECT_EQ(column->getChildren()[1]->getPosition(), Vec2(110, 150));
    EXPECT_EQ(column->getChildren()[2]->getPosition(), Vec2(100, 45));
}

// The running sum is cut after each addition. Cutting only the final sum would give 36, as 20.5 +
// 4 + 11.7 = 36.2. The children's own halves keep their fractions: the centres are 35 - 10.25 =
// 24.75 and 35 - 24 - 5.85 = 5.15.
TEST_F(NodeMakerTest, ColumnWithoutSizeTruncatesItsSums) {
    Node* column = build(
        "<Column marginBetween='4'>"
        "  <Container size='81,20.5'/><Container size='40,11.7'/>"
        "</Column>");
    ASSERT_NE(column, nullptr);
    // total: 20.5 + 4 → 24, then 24 + 11.7 → 35; maxWidth 81, centred at 81 / 2 = 40.
    EXPECT_EQ(column->getContentSize(), Size(81, 35));
    EXPECT_EQ(column->getChildren()[0]->getPosition(), Vec2(40, 35 - 10.25f));
    EXPECT_EQ(column->getChildren()[1]->getPosition(), Vec2(40, 35 - 24 - 5.85f));
}

// Nodes and entries are matched by index, and an entry without a node still uses up an index. The
// second node therefore gets no offset from Action and 7 from Unknown, while its own 30 is not
// applied. Slots go by nodes, not by entries: 200 / 2 = 100 each, so the second centre is at 50 in
// both cases.
TEST_F(NodeMakerTest, EntriesThatBuildNoNodeShiftTheOffsetsOfTheChildrenAfterThem) {
    struct Case {
        const char* between;
        Vec2 second;  // matched with the entry between the two, not with its own
    };
    for (const Case& c :
         {Case{"<Action><Delay duration='1'/></Action>", {50, 50}}, Case{"<Unknown offset='7,0'/>", {57, 50}}}) {
        Node* column = build(std::string("<Column size='100,200'><Container/>") + c.between +
                             "<Container offset='30,0'/></Column>");
        ASSERT_NE(column, nullptr) << c.between;
        ASSERT_EQ(column->getChildrenCount(), 2u) << c.between;
        EXPECT_EQ(column->getChildren()[1]->getPosition(), c.second) << c.between;
    }
}

// Two nodes stand against a single entry, so the second has nothing to be matched with. Row and
// column both report this through their result instead of reading past the list.
TEST_F(NodeMakerTest, ALayoutThatRunsOutOfEntriesSkipsTheCommonAttributes) {
    Node* column = Node::create();
    column->addChild(Node::create());
    column->addChild(Node::create());
    const json element = {{"children", {{{"type", "Container"}, {"offset", "1,1"}}}}};
    EXPECT_FALSE(zorvan::layoutColumn(column, element));
    EXPECT_FALSE(zorvan::layoutRow(column, element));
}

TEST_F(NodeMakerTest, ActionChildrenRunOnTheNodeAndAnimationChildrenAreSkipped) {
    // The src of an Action leaves out the extension: the file is written as "grow.xml" and named
    // as "grow".
    const std::string anim = (writableDir() / "grow").string();
    ASSERT_TRUE(engine::FileUtils::shared()->writeStringToFile("<Action><Scale duration='0' value='3'/></Action>",
                                                               anim + ".xml"));
    Node* node = zorvan::makeNodeWithXmlData(scene(),
                                             "<Container>"
                                             "  <Action src='" +
                                                 anim +
                                                 "'/>"
                                                 "  <Action rotate='45'><FadeTo duration='0' opacity='100'/></Action>"
                                                 "  <Animation name='idle'/>"
                                                 "</Container>",
                                             json());
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->getChildren().empty());
    EXPECT_EQ(node->getRotation(), 45.0f) << "the inline document's start state applies at once";
    // The action from the file and the inline one are counted separately. A duration of zero still
    // needs a step: scale and opacity are checked after step(), whereas the rotation already holds
    // before it.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    step();
    EXPECT_EQ(node->getScale(), 3.0f);
    EXPECT_EQ(node->getOpacity(), 100);
}

}  // namespace
