/*
 * Checks how board cells map to screen points and back for three visible sizes. Each Metrics
 * object is built after its size has been set.
 */
#include "game/board/Metrics.h"

#include "tests/support/EngineTest.h"

namespace {

using testing_support::EngineTest;

class MetricsTest : public EngineTest {};

TEST_F(MetricsTest, MapsCellsAndPointsOnAPortraitPhone) {
    director()->setHeadlessVisibleSize({750.0f, 1334.0f});
    const Metrics metrics;
    // Ten cells of 70 span 700, so left is (750 - 700) / 2 = 25 and top is 1334 / 2 + 490 = 1157.
    EXPECT_EQ(metrics.getCellSize(), 70);
    EXPECT_FLOAT_EQ(metrics.getLeft(), 25.0f);
    EXPECT_EQ(metrics.getTop(), 1157);
    // The origin is the cell's lower left corner, since y grows upwards while rows count down:
    // 1157 - 70 = 1087 for row 0.
    EXPECT_EQ(metrics.getCellOrigin({0, 0}), engine::Vec2(25.0f, 1087.0f));
    EXPECT_EQ(metrics.getCellCenter({0, 0}), engine::Vec2(60.0f, 1122.0f));
    EXPECT_EQ(metrics.getCellOrigin({9, 9}), engine::Vec2(655.0f, 457.0f));

    struct Case {
        engine::Vec2 point;
        IVec2 cell;
    };
    // Points off the board give indexes outside 0 to 9 instead of the nearest cell, and huge
    // distances stop at 1000000000.
    const Case cases[] = {
        {{24.9f, 1100.0f}, {-1, 0}},
        {{25.0f, 1157.0f}, {0, 0}},
        {{725.0f, 1100.0f}, {10, 0}},
        {{60.0f, 1158.0f}, {0, -1}},
        {{690.0f, 458.0f}, {9, 9}},
        {{690.0f, 456.0f}, {9, 10}},
        {{1.0e12f, -1.0e12f}, {1000000000, 1000000000}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(metrics.getCellIndex(c.point), c.cell) << c.point.x << "," << c.point.y;
    }
}

TEST_F(MetricsTest, FollowsTheVisibleSize) {
    director()->setHeadlessVisibleSize({1080.0f, 1921.0f});
    const Metrics metrics;
    EXPECT_FLOAT_EQ(metrics.getLeft(), 190.0f);
    EXPECT_EQ(metrics.getTop(), 1450);  // 960.5 + 490, truncated
    EXPECT_EQ(metrics.getCellOrigin({2, 3}), engine::Vec2(330.0f, 1170.0f));
    EXPECT_EQ(metrics.getCellIndex({331.0f, 1239.0f}), IVec2(2, 3));

    director()->setHeadlessVisibleSize({751.0f, 1000.0f});
    const Metrics narrow;
    EXPECT_FLOAT_EQ(narrow.getLeft(), 25.5f);
    EXPECT_EQ(narrow.getTop(), 990);
}

}  // namespace
