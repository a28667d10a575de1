/*
 * Opens a full-screen picture dialog and checks how the picture is sized and how the dialog
 * closes. The helper registers a frame of a chosen size, shows the view and steps once; input is
 * then injected through the director's event dispatcher. A tap or the release of a back key starts
 * a short closing animation, during which the view stays in the scene with a blocker that takes
 * further taps. Time has to be advanced before the view leaves its parent.
 */
#include "framework/ui/widgets/PictureView.h"

#include "engine/events/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/scenes/DialogBase.h"
#include "framework/ui/scenes/ShallowTouches.h"
#include "tests/support/EngineTest.h"

#include <functional>
#include <string>

namespace {

using testing_support::EngineTest;
using zorvan::PictureView;

class PictureViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director()->setHeadlessVisibleSize({750, 1500});
    }
    // The frame is registered first because the view looks it up by name. A caller that follows
    // the view past its closing must hold its own reference.
    PictureView* open(const std::string& frame, engine::Size size) {
        engine::SpriteFrameCache::shared()->addSpriteFrameOfSize(frame, size);
        PictureView* view = zorvan::show<PictureView>(frame);
        step();
        return view;
    }
    engine::EventDispatcher* events() { return director()->getEventDispatcher(); }
};

TEST_F(PictureViewTest, PicturesLargerInAreaFitAndLongSidesAreCut) {
    struct Case {
        engine::Size picture;
        engine::Size shown;
    };
    // The screen's area is 750 x 1500 = 1,125,000. 1500 x 3000 exceeds it and is scaled by 0.5.
    // 3000 x 1000 exceeds it too and takes the smaller ratio, 750 / 3000 = 0.25, giving 750 x 250.
    // 300 x 2000 is only 600,000, so just its height is cut to 1500 and the width stays 300.
    const Case cases[] = {
        {{1500, 3000}, {750, 1500}},
        {{400, 300}, {400, 300}},
        {{300, 2000}, {300, 1500}},  // area below the screen's: squeezed, not scaled
        {{3000, 1000}, {750, 250}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case keeps one case from finding the frame size of another.
        PictureView* view = open("pic" + std::to_string(n++) + ".png", c.picture);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getParent(), scene());
        EXPECT_EQ(view->getLocalZOrder(), zorvan::DialogBase::kDialogZOrder);
        EXPECT_EQ(view->getContentSize(), (engine::Size{750, 1500}));
        EXPECT_EQ(view->getPosition(), (engine::Vec2{375, 750}));
        EXPECT_EQ(view->getPicture()->getContentSize(), c.shown);
        EXPECT_EQ(view->getPicture()->getPosition(), (engine::Vec2{375, 750}));
        view->removeFromParent();
    }
}

TEST_F(PictureViewTest, ATapBackOrBackspaceClosesItOnce) {
    // Each closer sends both press and release, because a key press alone does not close the view.
    const std::function<void(engine::EventDispatcher*)> closers[] = {
        [](engine::EventDispatcher* events) {
            events->injectTouchBegan(0, {100, 100});
            events->injectTouchEnded(0, {100, 100});
        },
        [](engine::EventDispatcher* events) {
            events->injectKeyPressed(engine::KeyCode::Back);
            events->injectKeyReleased(engine::KeyCode::Back);
        },
        [](engine::EventDispatcher* events) {
            events->injectKeyPressed(engine::KeyCode::Backspace);
            events->injectKeyReleased(engine::KeyCode::Backspace);
        },
    };
    int n = 0;
    for (const auto& close : closers) {
        PictureView* view = open("shot" + std::to_string(n) + ".png", {400, 300});
        // Without this reference the view could be gone by the time its null parent is checked.
        engine::RefPtr<PictureView> kept(view);
        close(events());
        EXPECT_TRUE(view->isDismissing()) << n;
        // At 0.05 s the view is still attached and shrinking; at 0.15 s in total it has been
        // removed.
        advance(0.05f);
        EXPECT_EQ(view->getParent(), scene()) << n;
        EXPECT_LT(view->getScale(), 1.0f) << n;
        advance(0.1f);
        EXPECT_EQ(view->getParent(), nullptr) << n;
        ++n;
    }
}

TEST_F(PictureViewTest, ASecondTapLandsOnTheBlocker) {
    PictureView* view = open("shot.png", {400, 300});
    engine::RefPtr<PictureView> kept(view);
    events()->injectTouchBegan(0, {100, 100});
    events()->injectTouchEnded(0, {100, 100});
    zorvan::ShallowTouches* blocker = nullptr;
    // The blocker is looked up by type among the children, as the test uses no accessor for it.
    for (engine::Node* child : view->getChildren())
        if (auto* found = dynamic_cast<zorvan::ShallowTouches*>(child))
            blocker = found;
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->getLocalZOrder(), 1000);
    int blocked = 0;
    blocker->setTouchEnded([&] { ++blocked; });
    // A single frame, so the closing animation is still running and the blocker is still there to
    // be tapped.
    step();
    events()->injectTouchBegan(1, {200, 200});
    events()->injectTouchEnded(1, {200, 200});
    // The tap reached the blocker and not the view below it.
    EXPECT_EQ(blocked, 1);
    view->dismiss();  // already closing: no second blocker, no second fade
    std::size_t blockers = 0;
    for (engine::Node* child : view->getChildren()) blockers += dynamic_cast<zorvan::ShallowTouches*>(child) != nullptr;
    EXPECT_EQ(blockers, 1u);
    EXPECT_EQ(view->getNumberOfRunningActions(), 1u);
}

TEST_F(PictureViewTest, OtherKeysLeaveItOpen) {
    PictureView* view = open("shot.png", {400, 300});
    events()->injectKeyPressed(engine::KeyCode::None);
    events()->injectKeyReleased(engine::KeyCode::None);
    events()->injectKeyPressed(engine::KeyCode::Back);  // a press alone does nothing
    EXPECT_FALSE(view->isDismissing());
}

}  // namespace
