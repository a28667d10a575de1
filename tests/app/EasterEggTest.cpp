/*
 * Checks the row of taps on a node that opens the credits. EasterEggTrigger attaches a detector to
 * the node, and the tests read its count and threshold through the static
 * EasterEggDetector::current(). Taps go to world positions, so whatever lies on top at that point
 * can take them, as the open credits do. The detector ends with its node, which matters when the
 * home scene is rebuilt.
 */
#include "app/EasterEggDialog.h"
#include "app/EasterEggTrigger.h"

#include "app/HomeScene.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "framework/ui/widgets/FlatButton.h"
#include "tests/app/AppTestFixture.h"

namespace {

using zorvan::EasterEggDetector;
using zorvan::EasterEggDialog;
using zorvan::EasterEggTrigger;

class EasterEggTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        loadSharedSheets();
        const engine::Size visible = director()->getVisibleSize();
        centre = {visible.width / 2, visible.height / 2};
    }
    /// A node of that size whose centre sits at the visible centre.
    engine::Node* addNode(const engine::Size& size) {
        engine::Node* node = engine::Node::create();
        node->setContentSize(size);
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(centre);
        scene()->addChild(node);
        return node;
    }
    void tapTimes(int times, const engine::Vec2& at) {
        for (int i = 0; i < times; ++i) {
            tapAt(at);
            step();
        }
    }
    int dialogs() {
        int count = 0;
        for (engine::Node* child : director()->getRunningScene()->getChildren())
            count += dynamic_cast<EasterEggDialog*>(child) ? 1 : 0;
        return count;
    }
    // Presses the back button of each open credits dialog, then gives them a second to close.
    void closeDialogs() {
        for (engine::Node* child : director()->getRunningScene()->getChildren())
            if (auto* dialog = dynamic_cast<EasterEggDialog*>(child))
                tap(zorvan::findChildById<zorvan::FlatButton>(dialog, "btn_back"));
        advance(1.0f);
    }
    std::size_t shownEvents() const {
        std::size_t count = 0;
        for (const auto& name : events()) count += name == "Easter_egg_shown" ? 1 : 0;
        return count;
    }

    engine::Vec2 centre;
};

TEST_F(EasterEggTest, TwentyTapsInARowOpenTheCreditsOnce) {
    engine::Node* egg = addNode({40, 30});
    EasterEggTrigger::startTrigger(egg, 20);
    // 300 points aside is far beyond the 50 that the hit area of this small node reaches.
    const engine::Vec2 outside = centre + engine::Vec2(300, 0);

    tapTimes(19, centre);
    EXPECT_EQ(dialogs(), 0);
    tapTimes(1, centre);
    advance(0.5f);
    EXPECT_EQ(dialogs(), 1);
    EXPECT_EQ(shownEvents(), 1u);
    // While it is open the credits take the taps at the node's place.
    tapTimes(25, centre);
    EXPECT_EQ(dialogs(), 1);
    // The 25 taps went to the credits, so the detector has counted none of them.
    EXPECT_EQ(EasterEggDetector::current()->getCount(), 0);
    closeDialogs();
    EXPECT_EQ(dialogs(), 0) << "BACK closes it";

    // 39 taps in all, but the longest row is 19, because the one outside sets the count back to
    // zero.
    tapTimes(19, centre);
    tapTimes(1, outside);
    tapTimes(19, centre);
    advance(0.5f);
    EXPECT_EQ(dialogs(), 0) << "a tap elsewhere starts again";

    tapTimes(1, centre);
    advance(0.5f);
    EXPECT_EQ(dialogs(), 1) << "the 20th tap in a row";
    // Two openings in the whole test give two events; the taps on the open credits added none.
    EXPECT_EQ(shownEvents(), 2u);
    EXPECT_TRUE(logs().contains("Easter Egg: Current count is 20"));
}

TEST_F(EasterEggTest, TheHitAreaIsTheNodeWidenedToAtLeastAHundredByEighty) {
    struct Case {
        engine::Size size;
        engine::Vec2 offset;
        bool counts;
    };
    // A node of 40 by 30 is widened to 100 by 80, so 50 across and 40 up still count while 51 and
    // 41 do not. A node of 200 by 100 is already larger and keeps its own size: 99 is inside its
    // half width of 100, 101 is not.
    const Case cases[] = {
        {{40, 30}, {50, 0}, true},     {{40, 30}, {-50, 0}, true},  {{40, 30}, {0, 40}, true},
        {{40, 30}, {0, -40}, true},    {{40, 30}, {51, 0}, false},  {{40, 30}, {-51, 0}, false},
        {{40, 30}, {0, 41}, false},    {{40, 30}, {0, -41}, false}, {{200, 100}, {99, 0}, true},
        {{200, 100}, {101, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.size.width << "x" << c.size.height << " at " << c.offset.x << "," << c.offset.y);
        engine::Node* egg = addNode(c.size);
        EasterEggTrigger::startTrigger(egg, 20);
        tapTimes(1, centre);
        tapTimes(1, centre + c.offset);
        // Here the first tap already counts as 1, so a second hit gives 2 and a miss gives 0.
        EXPECT_EQ(EasterEggDetector::current()->getCount(), c.counts ? 2 : 0);
        egg->removeFromParent();
        step();
        EXPECT_EQ(EasterEggDetector::current(), nullptr) << "the node's exit ends the detector";
    }
}

TEST_F(EasterEggTest, ASecondTriggerKeepsTheFirstThresholdAndTheSameNodeChangesNothing) {
    // The threshold is static and has to read 10 at the start of this test, although other tests
    // raise it to 20.
    EXPECT_EQ(EasterEggDetector::threshold, 10);
    engine::Node* egg = addNode({100, 100});
    EasterEggTrigger::startTrigger(egg, 20);
    tapTimes(3, centre);
    EasterEggTrigger::startTrigger(egg, 5);
    EXPECT_EQ(EasterEggDetector::threshold, 20);
    EXPECT_EQ(EasterEggDetector::current()->getCount(), 3) << "the same node: nothing changes";
    // The 3 taps from before the second call still count: 3 + 17 = 20.
    tapTimes(17, centre);
    advance(0.5f);
    EXPECT_EQ(dialogs(), 1);
}

TEST_F(EasterEggTest, AHomeRebuiltFromItsStateKeepsTheEasterEgg) {
    loadSharedSheets();
    HomeScene* first = zorvan::replaceSceneWithoutAnim<HomeScene>();
    ASSERT_NE(first, nullptr);
    step(0.0f);
    advance(0.6f);
    // A language change: the new home is built while the old one still runs, then replaces it at once.
    ASSERT_TRUE(zorvan::rebuildRunningScene());
    // A step of zero seconds lets the scene change happen without moving any animation on.
    step(0.0f);
    auto* second = dynamic_cast<HomeScene*>(director()->getRunningScene());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    advance(0.6f);
    engine::Node* egg = zorvan::findChildById(second, "easter_egg");
    ASSERT_NE(egg, nullptr);
    ASSERT_NE(EasterEggDetector::current(), nullptr);
    // Old and new home exist side by side for a moment, so the exit of the old one must not take
    // away the detector of the new one.
    EXPECT_EQ(EasterEggDetector::current()->getTarget(), egg);
    const engine::Size size = egg->getContentSize();
    // The middle of the node is converted to world coordinates, because taps are placed in the
    // world and not in the node's parent.
    tapTimes(20, egg->convertToWorldSpace({size.width / 2, size.height / 2}));
    advance(0.5f);
    EXPECT_EQ(dialogs(), 1);
}

TEST_F(EasterEggTest, TheCreditsPanelSitsBelowAndLeftOfTheCentre) {
    EasterEggDialog* dialog = zorvan::show<EasterEggDialog>();
    ASSERT_NE(dialog, nullptr);
    advance(1.0f);
    engine::Node* panel = dialog->getContent();
    ASSERT_NE(panel, nullptr);
    const engine::Vec2 lowerLeft = panel->convertToWorldSpace({0, 0});
    // Half of the 550 width is 275, so the panel is centred from left to right. Its lower edge is
    // 150 under the centre and it is 480 high, so its middle lies 90 above the centre.
    EXPECT_NEAR(lowerLeft.x, centre.x - 275.0f, 0.01f);
    EXPECT_NEAR(lowerLeft.y, centre.y - 150.0f, 0.01f);
    EXPECT_EQ(panel->getContentSize(), engine::Size(550, 480));
}

}  // namespace
