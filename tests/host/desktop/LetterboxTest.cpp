#include "host/desktop/Letterbox.h"

#include "engine/scene/GLView.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::Size;
using engine::Vec2;
using host::Letterbox;

class LetterboxTest : public testing_support::EngineTest {
protected:
    /// The director's viewport for a GL view of that frame, with the design size the launcher gives it.
    engine::FrameViewport viewportFor(const Size& frame) {
        engine::GLView* view = engine::GLView::create("tarnesk", frame);
        const Size design = engine::GLView::designSizeForFrame(frame);
        view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);
        director()->setOpenGLView(view);
        return director()->getFrameViewport();
    }
};

TEST_F(LetterboxTest, TheFrameFitsWholeAndCentredWithBarsOnTheSpareSides) {
    struct Case {
        Size window;
        Size frame;
        float x, y, width, height, scale;
    };
    const Case cases[] = {
        {{375, 667}, {750, 1334}, 0.0f, 0.0f, 375.0f, 667.0f, 0.5f},      // the default window: no bars
        {{875, 667}, {750, 1334}, 250.0f, 0.0f, 375.0f, 667.0f, 0.5f},    // wider: bars left and right
        {{375, 1000}, {750, 1334}, 0.0f, 166.5f, 375.0f, 667.0f, 0.5f},   // taller: bars above and below
        {{1500, 2668}, {750, 1334}, 0.0f, 0.0f, 1500.0f, 2668.0f, 2.0f},  // larger than the frame
        {{400, 400}, {1080, 2400}, 110.0f, 0.0f, 180.0f, 400.0f, 1.0f / 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        const Letterbox box(c.window, c.frame);
        EXPECT_FLOAT_EQ(box.getFrameRect().origin.x, c.x);
        EXPECT_FLOAT_EQ(box.getFrameRect().origin.y, c.y);
        EXPECT_FLOAT_EQ(box.getFrameRect().size.width, c.width);
        EXPECT_FLOAT_EQ(box.getFrameRect().size.height, c.height);
        EXPECT_FLOAT_EQ(box.getScale(), c.scale);
    }
}

TEST_F(LetterboxTest, AMinimisedWindowShowsNothingAndMapsSafely) {
    const Letterbox box(Size(0, 0), Size(750, 1334));
    EXPECT_FLOAT_EQ(box.getFrameRect().size.width, 0.0f);
    const Vec2 point = box.windowToFrame(Vec2(10, 10));
    EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
}

// The mouse path end to end: window point (y down) -> framebuffer -> design point (y up).
TEST_F(LetterboxTest, WindowPointsBecomeDesignPointsWithYUp) {
    struct Case {
        Size window;
        Size frame;
        Vec2 windowPoint;
        Vec2 design;
    };
    const Case cases[] = {
        // Default frame: design 750 x 1334 at scale 1, the window at half size.
        {{375, 667}, {750, 1334}, {0, 0}, {0, 1334}},     // top left
        {{375, 667}, {750, 1334}, {375, 667}, {750, 0}},  // bottom right
        {{375, 667}, {750, 1334}, {187.5f, 333.5f}, {375, 667}},
        {{875, 667}, {750, 1334}, {250, 667}, {0, 0}},       // the bottom left corner past the bar
        {{875, 667}, {750, 1334}, {100, 300}, {-300, 734}},  // in the left bar: outside the design
        // A tall phone frame: design 750 x 1666.67, 1.44 pixels a point.
        {{540, 1200}, {1080, 2400}, {270, 600}, {375, 833.3333f}},
        {{540, 1200}, {1080, 2400}, {0, 1200}, {0, 0}},
        // A tablet frame: design 1000.5 x 1334.
        {{768, 1024}, {1536, 2048}, {768, 0}, {1000.5f, 1334}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height << " at " << c.windowPoint.x << ","
                                        << c.windowPoint.y);
        const engine::FrameViewport viewport = viewportFor(c.frame);
        const Letterbox box(c.window, c.frame);
        const Vec2 design = Letterbox::frameToDesign(viewport, box.windowToFrame(c.windowPoint));
        EXPECT_NEAR(design.x, c.design.x, 0.01f);
        EXPECT_NEAR(design.y, c.design.y, 0.01f);
    }
}

}  // namespace
