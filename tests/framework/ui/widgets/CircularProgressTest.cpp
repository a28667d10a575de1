/*
 * Checks a progress ring that comes in two forms, one drawn from polygons and one made of a track
 * picture under a radial timer. The same setProgress value means a percentage in the drawn form
 * and a fraction in the picture form, so tests must pass numbers that suit the form they build.
 * The last two tests follow opacity down to the sprite inside the timer, which must fade along
 * with its parents.
 */
#include "framework/ui/widgets/CircularProgress.h"

#include "engine/actions/PropertyActions.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/ZorvanProgressTimer.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <numbers>

namespace {

using engine::DrawNode;
using testing_support::EngineTest;
using zorvan::CircularProgress;

const engine::Color4F kTrack{0.2f, 0.2f, 0.2f, 1.0f};
const engine::Color4F kFill{1.0f, 0.5f, 0.0f, 1.0f};

class CircularProgressTest : public EngineTest {
protected:
    // The picture argument decides which form is built. Progress is set before the options, so the
    // content built from them has to take up the value already stored.
    CircularProgress* makeRing(const std::string& picture, float progress) {
        auto* ring = zorvan::make<CircularProgress>(scene());
        ring->setProgress(progress);
        CircularProgress::Options options;
        options.innerRadius = 40;
        options.outerRadius = 60;
        options.trackColor = kTrack;
        options.progressColor = kFill;
        options.trackImage = picture;
        ring->setOptions(options);
        return ring;
    }
};

TEST_F(CircularProgressTest, DrawnRingReadsAPercentageAndFillsClockwiseFromTheTop) {
    struct Case {
        float progress;
        std::size_t filled;
    };
    // One segment stands for 2 percent and only full segments are filled: 1.9 gives none, 2 gives
    // one. Values outside 0 to 100 are clamped, and 0.5 gives none because it is read as half a
    // percent, not as a half.
    const Case cases[] = {{50, 25}, {0.5f, 0}, {1.9f, 0}, {2, 1}, {100, 50}, {250, 50}, {-10, 0}};
    for (const Case& c : cases) {
        CircularProgress* ring = makeRing("", c.progress);
        ASSERT_NE(ring->getDrawNode(), nullptr);
        EXPECT_EQ(ring->getContentSize(), (engine::Size{120, 120}));
        const auto& quads = ring->getDrawNode()->getPrimitives();
        ASSERT_EQ(quads.size(), 50 + c.filled) << c.progress;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            EXPECT_EQ(quads[i].kind, DrawNode::Primitive::Kind::SolidPolygon);
            // The 50 track quads come first and the fill follows, so the fill is drawn over the
            // track.
            EXPECT_EQ(quads[i].color, i < 50 ? kTrack : kFill) << c.progress << " quad " << i;
        }
        ring->removeFromParent();
    }

    // The quads of progress 50: segment 0 centred on the top, then clockwise down the right half.
    CircularProgress* ring = makeRing("", 50);
    const auto& quads = ring->getDrawNode()->getPrimitives();
    // A segment covers 7.2 degrees. Segment i starts at 93.6 - 7.2 x i degrees, so segment 0
    // reaches from 93.6 to 86.4 and has the top, 90 degrees, in its middle.
    const float delta = 2 * std::numbers::pi_v<float> / 50;
    for (std::size_t i = 0; i < 25; ++i) {
        const auto& points = quads[50 + i].points;
        ASSERT_EQ(points.size(), 4u);
        // Outer, inner at the first angle; inner, outer at the second.
        const float first = std::numbers::pi_v<float> / 2 + delta / 2 - delta * static_cast<float>(i);
        EXPECT_NEAR(points[0].x, 60 + 60 * std::cos(first), 1e-3f);
        EXPECT_NEAR(points[0].y, 60 + 60 * std::sin(first), 1e-3f);
        EXPECT_NEAR(points[1].x, 60 + 40 * std::cos(first), 1e-3f);
        EXPECT_NEAR(points[2].y, 60 + 40 * std::sin(first - delta), 1e-3f);
        EXPECT_NEAR(points[3].x, 60 + 60 * std::cos(first - delta), 1e-3f);
        // The middle of the outer edge. For segment 0 it lies at x = 60 itself, hence the
        // tolerance in the check.
        const float centreX = (points[0].x + points[3].x) / 2;
        EXPECT_GE(centreX, 60 - 1e-3f) << "segment " << i << " lies on the right half";
    }
    ring->setProgress(10);
    // The ring is drawn afresh: 50 track quads plus 10 / 2 = 5 filled ones, with none left of the
    // earlier 25.
    EXPECT_EQ(ring->getDrawNode()->getPrimitives().size(), 55u);
}

TEST_F(CircularProgressTest, PictureRingReadsAFractionAndScalesToTheDiameter) {
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("ring/track.png", {240, 240});
    CircularProgress* ring = makeRing("ring/track.png", 0.5f);
    EXPECT_EQ(ring->getDrawNode(), nullptr);
    ASSERT_NE(ring->getProgressTimer(), nullptr);
    ASSERT_NE(ring->getTrackSprite(), nullptr);
    EXPECT_EQ(ring->getContentSize(), (engine::Size{120, 120}));
    EXPECT_FLOAT_EQ(ring->getProgressTimer()->getPercentage(), 50.0f);
    EXPECT_EQ(ring->getProgressTimer()->getType(), engine::ProgressTimer::Type::Radial);
    // The frame is 240 wide and the outer diameter is 2 x 60 = 120, so both parts are scaled by
    // 0.5.
    EXPECT_FLOAT_EQ(ring->getTrackSprite()->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(ring->getProgressTimer()->getScale(), 0.5f);
    EXPECT_EQ(ring->getTrackSprite()->getPosition(), (engine::Vec2{60, 60}));
    EXPECT_EQ(ring->getProgressTimer()->getPosition(), (engine::Vec2{60, 60}));
    EXPECT_EQ(ring->getTrackSprite()->getColor(), (engine::Color3B{51, 51, 51}));
    // Channels are cut, not rounded, to bytes: 0.5 x 255 = 127.5 becomes 127.
    EXPECT_EQ(ring->getProgressTimer()->getSprite()->getColor(), (engine::Color3B{255, 127, 0}));
    ring->setProgress(2.0f);  // kept to the timer's range
    EXPECT_FLOAT_EQ(ring->getProgressTimer()->getPercentage(), 100.0f);

    // Rebuilt content replaces the children instead of adding to them.
    ring->setOptions(ring->getOptions());
    // The two are the track sprite and the timer; a rebuild that kept the old ones would leave
    // four.
    EXPECT_EQ(ring->getChildrenCount(), 2u);
}

TEST_F(CircularProgressTest, FadingThePictureRingFadesTheTimersSprite) {
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("ring/track.png", {240, 240});
    CircularProgress* ring = makeRing("ring/track.png", 0.3f);
    ring->setCascadeOpacityEnabled(true);  // as the layouts build it
    ring->runAction(engine::FadeTo::create(0.5f, 0));
    advance(0.25f);
    // Half of the fade leaves about 127. The wide bounds allow for where the frames fall, while
    // the comparison with the track sprite is exact.
    const int halfway = ring->getProgressTimer()->getSprite()->getDisplayedOpacity();
    EXPECT_GT(halfway, 100);
    EXPECT_LT(halfway, 155);
    EXPECT_EQ(halfway, ring->getTrackSprite()->getDisplayedOpacity());
    advance(0.3f);
    EXPECT_EQ(ring->getProgressTimer()->getSprite()->getDisplayedOpacity(), 0);
}

TEST_F(CircularProgressTest, ProgressTimerPassesItsOwnFadeToItsSprite) {
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("bar.png", {200, 20});
    engine::Node* panel = engine::Node::create();
    panel->setCascadeOpacityEnabled(true);
    scene()->addChild(panel);
    auto* timer =
        zorvan::make<zorvan::ZorvanProgressTimer>(panel, engine::Sprite::createWithSpriteFrameName("bar.png"));
    ASSERT_NE(timer, nullptr);
    timer->setOpacity(128);
    EXPECT_EQ(timer->getSprite()->getDisplayedOpacity(), 128);
    panel->setOpacity(128);
    // Opacities multiply down the tree: 128 x 128 / 255 is 64 after cutting.
    EXPECT_EQ(timer->getSprite()->getDisplayedOpacity(), 64);
    // Without a sprite there is nothing to show, so creation fails with null.
    EXPECT_EQ(zorvan::ZorvanProgressTimer::create(nullptr), nullptr);
    timer->setPercentage(140);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.0f);
}

}  // namespace
