/*
 * Draws into a DrawNode and reads the recorded primitives back through getPrimitives, with no
 * engine step between. The draw calls here append one primitive apiece in call order, and a line
 * takes the line width in force at that moment. Curves are recorded as lines through computed
 * points.
 */
#include "engine/render/DrawNode.h"

#include "tests/support/EngineTest.h"

namespace {

using engine::Color4F;
using engine::DrawNode;
using engine::Vec2;
using Kind = engine::DrawNode::Primitive::Kind;
using testing_support::EngineTest;

class DrawNodeTest : public EngineTest {};

TEST_F(DrawNodeTest, RecordsPrimitivesForInspection) {
    DrawNode* node = DrawNode::create();
    EXPECT_FLOAT_EQ(node->getLineWidth(), 2.0f);
    node->drawLine(Vec2(0, 0), Vec2(10, 0), Color4F(1, 1, 1, 1));
    node->drawRect(Vec2(0, 0), Vec2(200, 60), Color4F(0.2f, 0.2f, 0.2f, 1));
    node->drawSolidPoly({Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}, Color4F(1, 0, 0, 1));
    // The 40 segments asked for come back as 40 points, beside the center and the radius.
    node->drawSolidCircle(Vec2(5, 5), 20.7f, 0, 2 * 20, Color4F(1, 1, 1, 1));

    const auto& p = node->getPrimitives();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].kind, Kind::Line);
    EXPECT_EQ(p[0].points, (std::vector<Vec2>{Vec2(0, 0), Vec2(10, 0)}));
    EXPECT_FLOAT_EQ(p[0].width, 2.0f);
    EXPECT_EQ(p[1].kind, Kind::Rect);
    EXPECT_EQ(p[1].points.at(2), Vec2(200, 60));
    EXPECT_EQ(p[2].kind, Kind::SolidPolygon);
    EXPECT_EQ(p[2].points.size(), 4u);
    EXPECT_EQ(p[3].kind, Kind::SolidCircle);
    EXPECT_EQ(p[3].points.size(), 40u);
    EXPECT_FLOAT_EQ(p[3].radius, 20.7f);
    EXPECT_EQ(p[3].center, Vec2(5, 5));

    node->clear();
    // The new width holds for lines drawn after it. The list was cleared before, so index 0 is the
    // line drawn next.
    node->setLineWidth(4);
    node->drawLine(Vec2(0, 0), Vec2(1, 1), Color4F(1, 1, 1, 1));
    ASSERT_EQ(node->getPrimitives().size(), 1u);
    EXPECT_FLOAT_EQ(node->getPrimitives()[0].width, 4.0f);
}

// Curves become lines through evenly spaced points, ends included; zero segments still draws one.
TEST_F(DrawNodeTest, BezierCurvesBecomeLinesThroughTheirPoints) {
    DrawNode* node = DrawNode::create();
    node->drawQuadBezier(Vec2(0, 0), Vec2(50, 100), Vec2(100, 0), 4, Color4F(1, 1, 1, 1));
    node->drawCubicBezier(Vec2(0, 0), Vec2(0, 80), Vec2(80, 80), Vec2(80, 0), 2, Color4F(1, 1, 1, 1));
    node->drawQuadBezier(Vec2(0, 0), Vec2(5, 5), Vec2(10, 0), 0, Color4F(1, 1, 1, 1));

    const auto& p = node->getPrimitives();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].kind, Kind::Line);
    // With 4 segments t goes 0, 0.25, 0.5, 0.75, 1. At 0.25 x is 0.375 * 50 + 0.0625 * 100 = 25
    // and y is 0.375 * 100 = 37.5.
    EXPECT_EQ(p[0].points,
              (std::vector<Vec2>{Vec2(0, 0), Vec2(25, 37.5f), Vec2(50, 50), Vec2(75, 37.5f), Vec2(100, 0)}));
    // At t = 0.5 the weights are 1/8, 3/8, 3/8, 1/8, so x is 30 + 10 = 40 and y is 30 + 30 = 60.
    EXPECT_EQ(p[1].points, (std::vector<Vec2>{Vec2(0, 0), Vec2(40, 60), Vec2(80, 0)}));
    EXPECT_EQ(p[2].points, (std::vector<Vec2>{Vec2(0, 0), Vec2(10, 0)}));
}

}  // namespace
