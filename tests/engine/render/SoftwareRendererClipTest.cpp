// Rectangle clips of clipping layouts (scroll, list and page views) in the software renderer.
#include "engine/render/ClippingNode.h"
#include "engine/render/LayerColor.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Layout.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Color4B;

constexpr int kSide = 64;
// The layers' Color4B(255, 32, 16, 255) packed the way pixel() packs it; the two must change
// together.
constexpr std::uint32_t kRed = 0xff2010ffu;
constexpr std::uint32_t kBlack = 0x000000ffu;

class SoftwareRendererClipTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director()->setHeadlessVisibleSize({kSide, kSide});
        auto renderer = std::make_unique<engine::SoftwareRenderer>();
        // The pointer is taken before the move hands the renderer to the director; the fixture
        // only borrows it.
        m_renderer = renderer.get();
        director()->setFrameRenderer(std::move(renderer));
    }
    /// The pixel at (x, y) from the top left, as RGBA.
    std::uint32_t pixel(int x, int y) {
        // Each call draws a new frame, so a change made to the scene between two calls shows in
        // the second.
        step();
        const engine::Color4B c = m_renderer->getFramebuffer().pixelAt(x, y);
        // The casts come before the shifts because a channel of 128 or more, promoted to int,
        // would run into the sign bit at 24.
        return std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | c.a;
    }
    engine::SoftwareRenderer* m_renderer = nullptr;
};

TEST_F(SoftwareRendererClipTest, AClippingLayoutShowsItsContentInsideItsRectangleOnly) {
    engine::Layout* layout = engine::Layout::create();
    layout->setContentSize({32, 24});
    layout->setPosition(8, 16);  // bottom left at (8, 16): device rows 24..47, columns 8..39
    layout->setClippingEnabled(true);
    // The layer is larger than the layout, so without the clip red would reach the four probes
    // that lie one pixel outside each edge.
    layout->addChild(engine::LayerColor::create(Color4B(255, 32, 16, 255), kSide, kSide));
    scene()->addChild(layout);
    EXPECT_EQ(pixel(8, 24), kRed);
    EXPECT_EQ(pixel(39, 47), kRed);
    EXPECT_EQ(pixel(20, 30), kRed);
    EXPECT_EQ(pixel(7, 30), kBlack);
    EXPECT_EQ(pixel(40, 30), kBlack);
    EXPECT_EQ(pixel(20, 23), kBlack);
    EXPECT_EQ(pixel(20, 48), kBlack);

    layout->setClippingEnabled(false);
    EXPECT_EQ(pixel(50, 10), kRed);  // outside the rectangle, inside the layer
}

// An empty stencil must hide the content, not switch clipping off.
TEST_F(SoftwareRendererClipTest, AClippingNodeWhoseStencilDrawsNothingShowsNothing) {
    engine::ClippingNode* clip = engine::ClippingNode::create(engine::Node::create());
    clip->setContentSize({kSide, kSide});
    clip->addChild(engine::LayerColor::create(Color4B(255, 32, 16, 255), kSide, kSide));
    scene()->addChild(clip);
    EXPECT_EQ(pixel(32, 32), kBlack);
}

}  // namespace
