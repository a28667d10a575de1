/*
 * Exercises an action that moves a node along a cubic Bezier curve and turns it by the slope of
 * its path. One test runs the action through scene frames, two drive it by hand with
 * startWithTarget followed by update at chosen fractions, and the last runs a clone. Driving by
 * hand gives exact points of the curve, which frame steps would only come near.
 */
#include "framework/ui/widgets/BezierToWithRotation.h"

#include "engine/render/DrawNode.h"
#include "tests/support/EngineTest.h"

#include <cmath>

namespace {

using engine::BezierConfig;
using engine::Vec2;
using testing_support::EngineTest;
using zorvan::BezierToWithRotation;

class BezierToWithRotationTest : public EngineTest {
protected:
    engine::Node* makeNode(Vec2 start) {
        engine::Node* node = engine::Node::create();
        node->setPosition(start);
        scene()->addChild(node);
        return node;
    }
};

TEST_F(BezierToWithRotationTest, TurnsByTheSlopeWhicheverWayTheCurveRuns) {
    struct Case {
        const char* name;
        Vec2 start;
        BezierConfig curve;
        float rotation;
    };
    const Case cases[] = {
        {"horizontal", {0, 100}, {{30, 100}, {70, 100}, {100, 100}}, 0.0f},
        {"rising 45 rightwards", {0, 0}, {{30, 30}, {60, 60}, {100, 100}}, -45.0f},
        {"falling 45 leftwards", {100, 100}, {{70, 70}, {40, 40}, {0, 0}}, -45.0f},
        {"falling 45 rightwards", {0, 100}, {{30, 70}, {60, 40}, {100, 0}}, 45.0f},
    };
    for (const Case& c : cases) {
        engine::Node* node = makeNode(c.start);
        node->runAction(BezierToWithRotation::create(1.0f, c.curve));
        // Six steps of 0.15 s add up to 0.9 s, inside the one-second action, so the checks read a
        // rotation set on the way and not one left after the end.
        for (int i = 0; i < 6; ++i) {
            step(0.15f);
            EXPECT_NEAR(node->getRotation(), c.rotation, 1e-3f) << c.name << " step " << i;
        }
        node->removeFromParent();
    }
}

TEST_F(BezierToWithRotationTest, StartsAtTheStartAndEndsAtTheEnd) {
    engine::Node* node = makeNode({10, 20});
    const BezierConfig curve{{50, 200}, {150, -100}, {200, 40}};
    auto* action = BezierToWithRotation::create(2.0f, curve);
    action->startWithTarget(node);
    action->update(0.0f);
    EXPECT_EQ(node->getPosition(), (Vec2{10, 20}));
    action->update(0.5f);
    // At one half the cubic weights are 1/8, 3/8, 3/8 and 1/8, which gives the point (101.25, 45).
    EXPECT_NEAR(node->getPositionX(), 0.125f * 10 + 0.375f * 50 + 0.375f * 150 + 0.125f * 200, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0.125f * 20 + 0.375f * 200 - 0.375f * 100 + 0.125f * 40, 1e-3f);
    action->update(1.0f);
    EXPECT_EQ(node->getPosition(), (Vec2{200, 40}));
    EXPECT_FALSE(std::isnan(node->getRotation()));
}

TEST_F(BezierToWithRotationTest, AStandingEndKeepsItsLastDirection) {
    engine::Node* node = makeNode({0, 0});
    // The second control point equals the end, so the derivative 3 x (end - control) vanishes
    // there and gives no angle to turn to.
    auto* action = BezierToWithRotation::create(1.0f, {{50, 50}, {100, 100}, {100, 100}});
    action->startWithTarget(node);
    action->update(0.9f);
    const float before = node->getRotation();
    action->update(1.0f);  // the derivative is zero at the end
    EXPECT_FALSE(std::isnan(node->getRotation()));
    EXPECT_FLOAT_EQ(node->getRotation(), before);
}

TEST_F(BezierToWithRotationTest, CopiesAndTheDebugTrail) {
    engine::Node* node = makeNode({0, 0});
    engine::RefPtr<BezierToWithRotation> action = BezierToWithRotation::create(0.3f, {{10, 0}, {20, 0}, {30, 0}});
    action->setDebug(true);
    // Only the clone runs, so marks in the scene prove that the debug flag was copied.
    node->runAction(action->clone());
    advance(0.4f);
    EXPECT_EQ(node->getPosition(), (Vec2{30, 0}));
    std::size_t marks = 0;
    for (engine::Node* child : scene()->getChildren()) marks += dynamic_cast<engine::DrawNode*>(child) != nullptr;
    EXPECT_GT(marks, 0u);
    EXPECT_FLOAT_EQ(action->clone()->getDuration(), 0.3f);
}

}  // namespace
