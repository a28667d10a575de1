/*
 * Injects touches straight into the dispatcher and compares the order in which recording listeners
 * hear of them. A new touch is offered from the topmost listener down; a listener that returns
 * true from began claims it and is then told of its moves and its end. Handlers append to the
 * record shared through the fixture, and takeCalls() empties it, so an assertion sees only what
 * happened since the previous one.
 */
#include "engine/events/EventListenerTouchOneByOne.h"

#include "tests/engine/events/EventsFixture.h"

#include <gmock/gmock.h>

namespace {

using engine::Node;
using events_test::EventsFixture;
using events_test::TouchOptions;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EventListenerTouchOneByOneTest : public EventsFixture {};

// Two listeners stacked (dialog above board); what each one is told of one drag.
TEST_F(EventListenerTouchOneByOneTest, ClaimingAndSwallowingDecideWhoHearsTheRestOfTheTouch) {
    struct Case {
        const char* name;
        TouchOptions upper;
        TouchOptions lower;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"claimed and swallowed: the lower never sees it",
         {.claim = true, .swallow = true},
         {.claim = true},
         {"upper", "upper:moved", "upper:ended"}},
        {"claimed, not swallowed: both claim and both follow",
         {.claim = true, .swallow = false},
         {.claim = true},
         {"upper", "lower", "upper:moved", "lower:moved", "upper:ended", "lower:ended"}},
        {"began false on a swallowing listener: it gets nothing more, the lower claims",
         {.claim = false, .swallow = true},
         {.claim = true},
         {"upper", "lower", "lower:moved", "lower:ended"}},
        {"nobody claims: only the began calls", {.claim = false}, {.claim = false}, {"upper", "lower"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* board = addNode(scene(), "board");
        // Z order 500 puts the dialog above the board's default 0, so "upper" is asked first
        // whatever the order of registration.
        Node* dialog = addNode(scene(), "dialog", 500);
        listenTouch(board, "lower", c.lower);
        listenTouch(dialog, "upper", c.upper);
        dispatcher()->injectTouchBegan(1, {10, 10});
        dispatcher()->injectTouchMoved(1, {20, 10});
        dispatcher()->injectTouchEnded(1, {20, 10});
        EXPECT_EQ(takeCalls(), c.expected);
        // The touch has to be forgotten once it ended, also in the case where no listener claimed
        // it.
        EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
        // The next case stacks its own pair on the same scene. Listeners left behind would add
        // their calls to its record.
        board->removeFromParent();
        dialog->removeFromParent();
    }
}

TEST_F(EventListenerTouchOneByOneTest, FingersAreClaimedIndependently) {
    // Each half of the screen claims the fingers that land on it; "right" was added later, so it is asked first.
    for (const char* name : {"left", "right"}) {
        const bool wantsLeft = std::string(name) == "left";
        auto* listener = listenTouch(addNode(scene(), name), name, {.swallow = true});
        // Replaces the fixture's began handler, so the claim option no longer counts; the moved,
        // ended and cancelled handlers stay in place.
        listener->onTouchBegan = [this, name, wantsLeft](engine::Touch* touch, engine::Event*) {
            m_calls.push_back(name);
            // For "right" wantsLeft is false: x = 50 gives true == false, a refusal, and "left" is
            // asked next. At x = 150 the result is false == false, so "right" claims and swallows,
            // and "left" is not asked.
            return (touch->getLocation().x < 100) == wantsLeft;
        };
    }
    dispatcher()->injectTouchBegan(1, {50, 0});
    dispatcher()->injectTouchBegan(2, {150, 0});
    dispatcher()->injectTouchMoved(1, {60, 0});
    dispatcher()->injectTouchCancelled(1, {60, 0});
    dispatcher()->injectTouchEnded(2, {150, 0});
    // The first two entries belong to finger 1, the third to finger 2. Cancelling finger 1 leaves
    // the claim on finger 2 intact, so its end still reaches "right".
    EXPECT_THAT(takeCalls(), ElementsAre("right", "left", "right", "left:moved", "left:cancelled", "right:ended"));
}

TEST_F(EventListenerTouchOneByOneTest, StopPropagationInBeganKeepsTheTouchFromLowerListeners) {
    // This listener neither claims nor swallows, so the stopped event is the only thing that can
    // keep "scene" from being asked.
    auto* upper = listenTouch(addNode(scene(), "dialog", 500), "upper", {.claim = false});
    upper->onTouchBegan = [this](engine::Touch*, engine::Event* event) {
        m_calls.push_back("upper");
        event->stopPropagation();
        return false;
    };
    listenTouch(scene(), "scene");
    tap();
    EXPECT_THAT(takeCalls(), ElementsAre("upper"));
}

TEST_F(EventListenerTouchOneByOneTest, ListenerWithoutBeganReceivesNothing) {
    auto* listener = listenTouch(scene(), "scene");
    // The other three handlers stay set. They remain silent because without a began handler there
    // is no claim to follow up.
    listener->onTouchBegan = nullptr;
    tap();
    EXPECT_THAT(takeCalls(), IsEmpty());
}

TEST_F(EventListenerTouchOneByOneTest, HostInputOutOfOrderIsSurvived) {
    listenTouch(scene(), "scene");
    dispatcher()->injectTouchMoved(9, {1, 1});  // never began
    dispatcher()->injectTouchEnded(9, {1, 1});
    EXPECT_THAT(takeCalls(), IsEmpty());

    // A second began for a finger that never ended: the claimer is told the first one was cancelled.
    dispatcher()->injectTouchBegan(1, {0, 0});
    dispatcher()->injectTouchBegan(1, {5, 5});
    dispatcher()->injectTouchEnded(1, {5, 5});
    // The second began first closes the old claim with a cancel and then asks again, so the single
    // end belongs to the second touch.
    EXPECT_THAT(takeCalls(), ElementsAre("scene", "scene:cancelled", "scene", "scene:ended"));
    EXPECT_TRUE(logs().contains("began again"));
}

}  // namespace
