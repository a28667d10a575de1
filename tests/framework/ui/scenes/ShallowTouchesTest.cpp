/*
 * Plays taps and key presses on a scene and checks which of them get past a ShallowTouches node.
 * The fixture supplies the scene, the injected input and heard, the list of events that reached
 * the scene itself. A case places its nodes, sends input, then compares click counts or heard with
 * what should have got through. The last test has no blocker: it binds a recording node through
 * the registration templates and checks that its handlers run while the scene still hears the
 * input.
 */
#include "framework/ui/scenes/ShallowTouches.h"

#include "framework/ui/scenes/EventRegistration.h"
#include "tests/framework/ui/scenes/SceneFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zorvan::ShallowTouches;

constexpr auto kOtherKey = static_cast<engine::KeyCode>(40);

class ShallowTouchesTest : public scene_test::SceneFixture {};

TEST_F(ShallowTouchesTest, BlocksTouchesAndTheBackKeysButLetsOtherKeysPass) {
    int clicks = 0;
    sceneButton(clicks);
    auto* blocker = zorvan::make<ShallowTouches>(scene());
    int ended = 0;
    blocker->setTouchEnded([&] { ++ended; });
    tap({375, 667});
    // Both taps end on the blocker wherever they land, which is why ended reaches 2 while clicks
    // stays 0.
    tap({10, 10});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ended, 2);
    key(engine::KeyCode::Back);
    key(engine::KeyCode::Backspace);
    key(kOtherKey);
    // Back and Backspace leave no entry here. Key 40 got past and gives one entry for the press
    // and one for the release.
    EXPECT_THAT(heard, ElementsAre("press 40", "release 40"));

    // ElementsAre compares the whole list, so the entries for key 40 have to go before the next
    // check.
    heard.clear();
    blocker->removeFromParent();
    // This is the point of the first tap, so the click counted now proves that a button was there
    // to be hit all along.
    tap({375, 667});
    key(engine::KeyCode::Back);
    EXPECT_EQ(clicks, 1) << "removed, the blocker stops nothing";
    EXPECT_THAT(heard, ElementsAre("press 6", "release 6"));
}

TEST_F(ShallowTouchesTest, BackKeyPassesWhenNotSwallowed) {
    auto* blocker = zorvan::make<ShallowTouches>(scene());
    blocker->setSwallowBackKey(false);
    key(engine::KeyCode::Back);
    EXPECT_THAT(heard, ElementsAre("press 6", "release 6"));
}

TEST_F(ShallowTouchesTest, BlockerInADialogStopsItsButtonsButNotALaterDialog) {
    auto* first = zorvan::show<scene_test::PanelDialog>(false, false);
    ASSERT_NE(first, nullptr);
    step();
    // The high z-order puts the blocker in front of the dialog's button.
    first->addChild(zorvan::create<ShallowTouches>(), 1000);
    tap({375, 667});
    EXPECT_EQ(first->clicks, 0);
    auto* second = zorvan::show<scene_test::PanelDialog>(false, false);
    step();
    tap({375, 667});
    EXPECT_EQ(second->clicks, 1);
    EXPECT_EQ(first->clicks, 0);
}

// A touch recorder bound through the templates: the calls are virtual, and the touch listener does not
// swallow, so the scene below still hears the touch.
class Recorder : public engine::Node {
public:
    std::vector<std::string> calls;
    bool init() override { return engine::Node::init(); }
    virtual bool onTouchBegan(engine::Touch*, engine::Event*) {
        calls.push_back("began");
        return true;
    }
    virtual void onTouchMoved(engine::Touch*, engine::Event*) { calls.push_back("moved"); }
    virtual void onTouchEnded(engine::Touch*, engine::Event*) { calls.push_back("ended"); }
    virtual void onTouchCancelled(engine::Touch*, engine::Event*) { calls.push_back("cancelled"); }
    virtual void onKeyPressed(engine::KeyCode, engine::Event*) { calls.push_back("key down"); }
    virtual void onKeyReleased(engine::KeyCode, engine::Event*) { calls.push_back("key up"); }
};
class LoudRecorder : public Recorder {
public:
    void onTouchEnded(engine::Touch*, engine::Event*) override { calls.push_back("ENDED"); }
};

TEST_F(ShallowTouchesTest, RegisteredListenersCallTheTargetsHandlers) {
    auto* recorder = zorvan::make<LoudRecorder>(scene());
    // The cast makes the template see Recorder, not LoudRecorder. The "ENDED" entry below then
    // shows that the override is still reached through the virtual call.
    zorvan::registerTouchEvents(static_cast<Recorder*>(recorder));
    zorvan::registerKeyboardEvents(static_cast<Recorder*>(recorder));
    // A touch either ends or is cancelled, so two touches are needed to reach all four touch
    // handlers.
    dispatcher()->injectTouchBegan(1, {5, 5});
    dispatcher()->injectTouchMoved(1, {6, 6});
    dispatcher()->injectTouchEnded(1, {6, 6});
    dispatcher()->injectTouchBegan(2, {5, 5});
    dispatcher()->injectTouchCancelled(2, {5, 5});
    key(kOtherKey);
    EXPECT_THAT(recorder->calls, ElementsAre("began", "moved", "ENDED", "began", "cancelled", "key down", "key up"));
    EXPECT_THAT(heard, ElementsAre("touch", "touch", "press 40", "release 40")) << "nothing swallowed";
}

}  // namespace
