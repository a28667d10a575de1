/*
 * Checks the elements backed by the framework's own widgets: skeletal animations, background and
 * repeated pictures, progress displays, the calendar and the score controller. The skeleton files
 * are written before each test, and frames are registered by the tests that use them. Elements are
 * built from XML, cast to their widget class and read back through getters; animation checks go
 * through playing(), which asks the skeleton what runs on a track. Animations named in the
 * document start during the build, so only the delayed action needs time to be advanced.
 */
#include "engine/render/SkeletonAnimation.h"
#include "framework/ui/documents/ActionDocuments.h"
#include "framework/ui/documents/SpineAction.h"
#include "framework/ui/documents/XmlDocument.h"
#include "framework/ui/widgets/BgSprite.h"
#include "framework/ui/widgets/CalendarView.h"
#include "framework/ui/widgets/CircularProgress.h"
#include "framework/ui/widgets/PellwickSpine.h"
#include "framework/ui/widgets/RepeatSprite.h"
#include "framework/ui/widgets/ScoreController.h"
#include "framework/ui/widgets/SpineAnimation.h"
#include "framework/ui/widgets/ZorvanProgressTimer.h"
#include "tests/framework/ui/layout/LayoutTest.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/WidgetFixtures.h"

#include <filesystem>

namespace {

using engine::Vec2;
using nlohmann::json;
using zorvan::SpineAnimation;

class WidgetElementsTest : public layout_test::LayoutTest {
protected:
    // The base fixture is set up first, since the lines after it build on it. The cat has three
    // animations, so tests can put a different one on each track and tell them apart by name.
    void SetUp() override {
        LayoutTest::SetUp();
        testing_support::writeSkeleton(writableDir() / "spine/cat", {{"idle", 1.0f}, {"jump", 0.5f}, {"blink", 0.25f}});
    }
    // A track with nothing playing has no entry. It is turned into an empty string here, so that
    // callers can compare names without a null check.
    static std::string playing(SpineAnimation* spine, int track) {
        engine::TrackEntry* entry = spine->getSkeleton()->getCurrent(track);
        return entry ? entry->getAnimationName() : std::string();
    }
};

TEST_F(WidgetElementsTest, SpineFilesAreNamedFromTheSource) {
    auto* cat = dynamic_cast<SpineAnimation*>(build("<Spine src='spine/cat' skin='gold'/>"));
    ASSERT_NE(cat, nullptr) << "spine/cat.json with spine/cat.atlas";
    EXPECT_EQ(cat->getSkeleton()->getSkin(), "gold");

    // "hero.json" takes the atlas "hero.json.atlas", not "hero.atlas".
    testing_support::writeSkeleton(writableDir() / "spine/hero", {{"idle", 1.0f}});
    // writeSkeleton names the atlas after the stem, so the file is moved to the name that results
    // from appending .atlas to the full src. From then on the bare src fails, unless the atlas
    // attribute names the file.
    std::filesystem::rename(writableDir() / "spine/hero.atlas", writableDir() / "spine/hero.json.atlas");
    EXPECT_NE(build("<Spine src='spine/hero.json'/>"), nullptr);
    EXPECT_EQ(build("<Spine src='spine/hero'/>"), nullptr) << "no spine/hero.atlas";
    EXPECT_NE(build("<Spine src='spine/hero' atlas='spine/hero.json.atlas'/>"), nullptr);
    // This fails although cat.json and cat.atlas exist: an extension given in src is not swapped
    // for another.
    EXPECT_EQ(build("<Spine src='spine/cat.skel'/>"), nullptr);
    EXPECT_EQ(build("<Spine src='spine/none'/>"), nullptr);
}

TEST_F(WidgetElementsTest, SpineChildrenStartTheirAnimations) {
    // index selects the track and is 0 when left out, and an animation loops unless repeat says
    // otherwise. The Random on track 1 has a single name to choose from, which makes its outcome
    // certain, and it plays at once without waiting for its interval.
    auto* cat = dynamic_cast<SpineAnimation*>(
        build("<Spine src='spine/cat'>"
              "  <Animation name='idle'/>"
              "  <Animation index='2' name='jump' repeat='false'/>"
              "  <Random index='1' minInterval='1' maxInterval='2'><Name name='blink'/></Random>"
              "  <Random index='3'/>"
              "  <Sprite src='none.png'/>"
              "</Spine>"));
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(playing(cat, 0), "idle");
    EXPECT_TRUE(cat->getSkeleton()->getCurrent(0)->getLoop());
    EXPECT_EQ(playing(cat, 2), "jump");
    EXPECT_FALSE(cat->getSkeleton()->getCurrent(2)->getLoop());
    EXPECT_EQ(playing(cat, 1), "blink");
    EXPECT_EQ(playing(cat, 3), "") << "a Random without names starts nothing";
    EXPECT_EQ(cat->getChildrenCount(), 1u) << "only the skeleton: the children are not built as nodes";
}

TEST_F(WidgetElementsTest, SpineActionPlaysOnSkeletalNodesOnly) {
    auto* cat = dynamic_cast<SpineAnimation*>(zorvan::makeNodeWithXmlData(scene(), "<Spine src='spine/cat'/>", json()));
    ASSERT_NE(cat, nullptr);
    // The action waits behind a delay of 0.1, so track 1 gets its animation only while
    // advance(0.2f) runs, not at the start.
    zorvan::runActionWithJson(cat,
                              zorvan::xmlDataToJson("<Action><Sequence><Delay duration='0.1'/><SpineAction track='1' "
                                                    "name='jump' loop='true'/></Sequence></Action>",
                                                    json()),
                              {});
    // The other side of the check: on a node without a skeleton the action has nothing to play,
    // but it must still finish and not stay among the running actions.
    engine::Node* plain = engine::Node::create();
    scene()->addChild(plain);
    zorvan::runActionWithJson(plain, zorvan::xmlDataToJson("<Action><SpineAction name='jump'/></Action>", json()), {});
    advance(0.2f);
    EXPECT_EQ(playing(cat, 1), "jump");
    EXPECT_TRUE(cat->getSkeleton()->getCurrent(1)->getLoop());
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);

    zorvan::SpineAction* action = zorvan::SpineAction::create(2, "idle", true);
    // reverse() does not turn the playback around; it returns a separate action with the same
    // track, name and loop flag.
    zorvan::SpineAction* copy = action->reverse();
    EXPECT_EQ(copy->getTrack(), 2);
    EXPECT_EQ(copy->getName(), "idle");
    EXPECT_TRUE(copy->getLoop());
    EXPECT_NE(copy, action);
}

TEST_F(WidgetElementsTest, PictureWidgets) {
    ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / "bg/home.png", 750, 1334));
    auto* bg = dynamic_cast<zorvan::BgSprite*>(build("<BgSprite src='bg/home.png' flipX='true'/>"));
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->isFlippedX());
    EXPECT_EQ(build("<BgSprite src='bg/none.png'/>"), nullptr);

    frame("common/dot.png", {10, 10});
    // The widget reports the 100 × 30 asked for, not the 10 × 10 of the frame it repeats.
    auto* tiles = dynamic_cast<zorvan::RepeatSprite*>(build("<RepeatSprite src='common/dot.png' size='100,30'/>"));
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->getContentSize(), engine::Size(100, 30));
    EXPECT_EQ(build("<RepeatSprite src='common/none.png' size='100,30'/>"), nullptr);
}

TEST_F(WidgetElementsTest, ProgressTimers) {
    frame("common/bar.png", {200, 20});
    // Without further attributes the timer is an empty bar. Its midpoint lies on the left edge,
    // half way up, and its change rate is along x only.
    auto* bar = dynamic_cast<zorvan::ZorvanProgressTimer*>(build("<ProgressTimer img='common/bar.png'/>"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getType(), engine::ProgressTimer::Type::Bar);
    EXPECT_EQ(bar->getMidpoint(), Vec2(0, 0.5f));
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(1, 0));
    EXPECT_EQ(bar->getPercentage(), 0.0f);

    // radial switches the type; percent, midpoint and changeRate are read alongside it and replace
    // the defaults above.
    auto* radial = dynamic_cast<zorvan::ZorvanProgressTimer*>(
        build("<ProgressTimer img='common/bar.png' radial='true' percent='25' midpoint='0.5,0.25' changeRate='0,1'/>"));
    ASSERT_NE(radial, nullptr);
    EXPECT_EQ(radial->getType(), engine::ProgressTimer::Type::Radial);
    EXPECT_EQ(radial->getPercentage(), 25.0f);
    EXPECT_EQ(radial->getMidpoint(), Vec2(0.5f, 0.25f));
    EXPECT_EQ(radial->getBarChangeRate(), Vec2(0, 1));
    EXPECT_EQ(build("<ProgressTimer img='common/none.png'/>"), nullptr);
}

TEST_F(WidgetElementsTest, CircularProgressIsWhiteByDefault) {
    // The content size follows from the outer radius alone: 2 × 40 = 80 each way. Colour channels
    // are fractions, so 1 is the full value.
    auto* ring = dynamic_cast<zorvan::CircularProgress*>(
        build("<CircularProgress innerRadius='30' outterRadius='40' progress='50'/>"));
    ASSERT_NE(ring, nullptr);
    const auto& options = ring->getOptions();
    EXPECT_EQ(options.innerRadius, 30.0f);
    EXPECT_EQ(options.outerRadius, 40.0f);
    EXPECT_EQ(options.trackColor.r, 1.0f);
    EXPECT_EQ(options.trackColor.a, 1.0f);
    EXPECT_EQ(options.progressColor.g, 1.0f);
    EXPECT_EQ(options.trackImage, "");
    EXPECT_EQ(ring->getProgress(), 50.0f);
    EXPECT_EQ(ring->getContentSize(), engine::Size(80, 80));
    // Both spellings are present with different values, so the 10 shows which one was read. The 90
    // is ignored without failing the build.
    auto* red = dynamic_cast<zorvan::CircularProgress*>(
        build("<CircularProgress outterRadius='10' outerRadius='90' progressColor='#FF0000'/>"));
    EXPECT_EQ(red->getOptions().outerRadius, 10.0f) << "only the layouts' spelling is read";
    EXPECT_EQ(red->getOptions().progressColor.g, 0.0f);
}

TEST_F(WidgetElementsTest, CalendarAndScoreController) {
    // The Rect only serves to carry four numbers in the order given: its width and height fields
    // hold the margins 30 and 40, not an extent.
    auto* calendar = dynamic_cast<zorvan::CalendarView*>(build("<Calendar margin='10,20,30,40'/>"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->getMargin(), engine::Rect(10, 20, 30, 40));
    // The score controller needs no attributes to be built.
    EXPECT_NE(dynamic_cast<zorvan::ScoreController*>(build("<ScoreController/>")), nullptr);
}

}  // namespace
