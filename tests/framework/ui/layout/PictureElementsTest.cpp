/*
 * Checks the elements that draw: sprites, nine-slice panels, lines, colour layers, gradients,
 * particles and clips. Tests that need a picture first provide it, as a registered frame or as a
 * file in the writable directory. They then build an element from XML and cast it to the engine
 * class it should become, so that its state can be read back. Percentages and sizes left out are
 * measured against a screen of 750 × 1334. A source that cannot be found gives null rather than an
 * empty node.
 */
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/LayerColor.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "tests/framework/ui/layout/LayoutTest.h"
#include "tests/support/RenderFixtures.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

class PictureElementsTest : public layout_test::LayoutTest {
protected:
    // Writes a picture file, as opposed to registering a frame. The return type is void because
    // ASSERT_TRUE can only be used in such a function; its failure ends this helper, not the
    // calling test.
    void picture(const std::string& name, int width, int height) {
        ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / name, width, height));
    }
};

// The order matters: the first build runs before the frame exists and falls back to the 10 × 10
// file, the second finds the 40 × 30 frame under the same name. The different sizes tell which of
// the two was used.
TEST_F(PictureElementsTest, AFrameIsPreferredToAFileOfTheSameName) {
    picture("common/star.png", 10, 10);
    EXPECT_EQ(build("<Sprite src='common/star.png'/>")->getContentSize(), Size(10, 10));
    frame("common/star.png", {40, 30});
    EXPECT_EQ(build("<Sprite src='common/star.png'/>")->getContentSize(), Size(40, 30));
    EXPECT_EQ(build("<Sprite src='common/missing.png'/>"), nullptr);
    EXPECT_EQ(build("<Sprite/>"), nullptr);
    EXPECT_EQ(build("<Scale9 src='common/missing.png'/>"), nullptr);
    EXPECT_EQ(build("<Particle src='particle/missing.plist'/>"), nullptr);
}

// Language 12 counts as right to left here and language 0 does not, and flipRTL takes effect only
// in the former. Together with flipX it still gives a single flip: either attribute is enough, and
// the two do not cancel each other out.
TEST_F(PictureElementsTest, FlipsAndTheRightToLeftFlip) {
    frame("common/arrow.png", {20, 20});
    struct Case {
        int lang;
        const char* attributes;
        bool flippedX;
        bool flippedY;
    };
    const Case cases[] = {
        {0, "flipRTL='true'", false, false},
        {12, "flipRTL='true'", true, false},
        {12, "", false, false},
        {0, "flipX='true'", true, false},
        {12, "flipX='true' flipRTL='true'", true, false},
        {0, "flipY='true'", false, true},
    };
    for (const Case& c : cases) {
        useLanguage(c.lang);
        auto* sprite =
            dynamic_cast<engine::Sprite*>(build(std::string("<Sprite src='common/arrow.png' ") + c.attributes + "/>"));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->isFlippedX(), c.flippedX) << c.lang << " " << c.attributes;
        EXPECT_EQ(sprite->isFlippedY(), c.flippedY) << c.lang << " " << c.attributes;
    }
}

// The size stretches the panel to 300 × 200, while the insets stay in the coordinates of the 60 ×
// 60 frame: a middle part of 40 × 36 starting at 10, 12, which leaves borders of 10 at the sides
// and 12 above and below.
TEST_F(PictureElementsTest, NineSliceTakesItsInsetsAndFlips) {
    frame("common/panel.png", {60, 60});
    auto* panel = dynamic_cast<engine::NineSliceSprite*>(
        build("<Scale9 src='common/panel.png' rect='10,12,40,36' size='300,200' flipY='true'/>"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getCapInsets(), engine::Rect(10, 12, 40, 36));
    EXPECT_EQ(panel->getContentSize(), Size(300, 200));
    EXPECT_TRUE(panel->isFlippedY());
    // Three numbers do not make a rectangle. The insets stay at zero and the panel is still built.
    auto* loose = dynamic_cast<engine::NineSliceSprite*>(build("<Scale9 src='common/panel.png' rect='1,2,3'/>"));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->getCapInsets(), engine::Rect::ZERO);
}

// 100% is taken of the screen's width, giving 750. A line without width or color is 2 wide and
// fully opaque. Its channels run from 0 to 1, unlike the 0 to 255 of the colour layers.
TEST_F(PictureElementsTest, ALineAcrossTheScreen) {
    auto* line = dynamic_cast<engine::DrawNode*>(build("<Line from='0,0' to='100%,0'/>"));
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->getPrimitives().size(), 1u);
    const auto& segment = line->getPrimitives()[0];
    EXPECT_EQ(segment.points, (std::vector<Vec2>{{0, 0}, {750, 0}}));
    EXPECT_EQ(segment.width, 2.0f);
    EXPECT_EQ(segment.color.r, 1.0f);
    EXPECT_EQ(segment.color.a, 1.0f);
    auto* thin = dynamic_cast<engine::DrawNode*>(build("<Line from='0,0' to='10,10' width='0.5' color='#FF0000'/>"));
    EXPECT_EQ(thin->getPrimitives()[0].width, 0.5f);
    EXPECT_EQ(thin->getPrimitives()[0].color.g, 0.0f);
}

TEST_F(PictureElementsTest, ColourLayersAndGradients) {
    // Eight digits put alpha first: #80FF0000 is an opacity of 0x80, or 128, with full red. The
    // layer keeps the two apart, as a colour without alpha and an opacity.
    auto* rect = dynamic_cast<engine::LayerColor*>(build("<Rect color='#80FF0000' size='120,40'/>"));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->getContentSize(), Size(120, 40));
    EXPECT_EQ(rect->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(rect->getOpacity(), 0x80);
    // Without a size a colour layer covers the whole screen.
    EXPECT_EQ(build("<Color color='#000000'/>")->getContentSize(), Size(750, 1334));

    auto* gradient = dynamic_cast<engine::LayerGradient*>(build("<Gradient start='#FF0000' end='#0000FF'/>"));
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getVector(), Vec2(0, -1)) << "from the top to the bottom";
    EXPECT_EQ(gradient->getStartColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(gradient->getEndColor(), engine::Color3B(0, 0, 255));
    // The vector points from the start colour to the end colour, so 1,0 runs from left to right.
    auto* sideways = dynamic_cast<engine::LayerGradient*>(build("<Gradient start='#FF0000' end='#0000FF' vec='1,0'/>"));
    EXPECT_EQ(sideways->getVector(), Vec2(1, 0));
    // GradientColor builds the same engine class but takes its first colour from stColor instead
    // of start.
    auto* named = dynamic_cast<engine::LayerGradient*>(build("<GradientColor stColor='#00FF00' endColor='#000000'/>"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getStartColor(), engine::Color3B(0, 255, 0));
}

// The description sets only a duration and a particle limit. That is enough for the system to be
// built; the keys left out do not make it fail.
TEST_F(PictureElementsTest, AParticleSystemFromItsDescription) {
    testing_support::writeTextFile(writableDir() / "particle/gold_light.plist",
                                   "<plist version='1.0'><dict><key>duration</key><real>1.0</real>"
                                   "<key>maxParticles</key><real>5</real></dict></plist>");
    EXPECT_NE(dynamic_cast<engine::ParticleSystem*>(build("<Particle src='particle/gold_light.plist'/>")), nullptr);
}

TEST_F(PictureElementsTest, ClipStencilPlacement) {
    frame("common/mask.png", {50, 50});
    // The mask is 50 × 50, but the stencil takes the size of the clip. Its place is given in the
    // clip's own coordinates: the middle of 200 × 200 is 100, 100, and the offset makes it 105,
    // 95. The same offset moves the clip itself from the screen's centre at 375, 667 to 380, 662.
    auto* centred = dynamic_cast<engine::ClippingNode*>(
        build("<Clip stencil='common/mask.png' size='200,200' align='center' offset='5,-5' inverted='true'/>"));
    ASSERT_NE(centred, nullptr);
    ASSERT_NE(centred->getStencil(), nullptr);
    EXPECT_EQ(centred->getStencil()->getContentSize(), Size(200, 200));
    EXPECT_EQ(centred->getContentSize(), Size(200, 200));
    EXPECT_EQ(centred->getStencil()->getPosition(), Vec2(105, 95));
    EXPECT_EQ(centred->getAlphaThreshold(), 0.5f);
    EXPECT_TRUE(centred->isInverted());
    EXPECT_TRUE(centred->isCascadeOpacityEnabled());
    EXPECT_EQ(centred->getPosition(), Vec2(380, 662));

    // With a rect the stencil is a nine-slice sprite. Its place comes from pos, not from position.
    auto* pinned = dynamic_cast<engine::ClippingNode*>(
        build("<Clip stencil='common/mask.png' rect='5,5,40,40' position='0,0' pos='30,40'/>"));
    ASSERT_NE(pinned, nullptr);
    EXPECT_NE(dynamic_cast<engine::NineSliceSprite*>(pinned->getStencil()), nullptr);
    EXPECT_EQ(pinned->getStencil()->getPosition(), Vec2(30, 40));
    EXPECT_FALSE(pinned->isInverted());

    // The stencil is required: one that cannot be found and one that is not named both end the
    // build.
    EXPECT_EQ(build("<Clip stencil='common/none.png'/>"), nullptr);
    EXPECT_EQ(build("<Clip/>"), nullptr);
}

TEST_F(PictureElementsTest, AClipIsAlignedAgainAgainstItsParent) {
    frame("common/mask.png", {50, 50});
    Node* root = build(
        "<Container size='300,100'><Clip id='clip' stencil='common/mask.png' size='100,50' "
        "align='rightTop'/></Container>");
    auto* clip = zorvan::findChildById<engine::ClippingNode>(root, "clip");
    ASSERT_NE(clip, nullptr);
    // Worked out against the parent: 300 - 100 = 200 and 100 - 50 = 50. Against the screen the
    // same alignment would give 650 and 1284.
    EXPECT_EQ(clip->getPosition(), Vec2(200, 50));
    // The stencil keeps the place it got against the screen.
    EXPECT_EQ(clip->getStencil()->getPosition(), Vec2(50, 25));
}

}  // namespace
