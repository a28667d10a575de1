/*
 * Follows one finger from began to ended and checks that the same Touch object is updated in
 * place. A handler copies the values at each phase, because the object itself shows only its
 * latest state. The test also holds a counted reference, to see that the object outlives its
 * finger and is not reused for the next one.
 */
#include "engine/events/Touch.h"

#include "tests/engine/events/EventsFixture.h"

#include <gmock/gmock.h>

namespace {

using engine::Event;
using engine::RefPtr;
using engine::Touch;
using engine::Vec2;
using events_test::EventsFixture;
using events_test::TouchOptions;

class TouchTest : public EventsFixture {};

TEST_F(TouchTest, OneObjectPerFingerUpdatedInPlaceWithSignedDeltas) {
    struct Seen {
        Touch* touch;
        int id;
        Vec2 location;
        Vec2 previous;
        Vec2 start;
        Vec2 delta;
    };
    std::vector<Seen> seen;
    RefPtr<Touch> kept;
    auto record = [&seen](Touch* touch) {
        seen.push_back({touch, touch->getId(), touch->getLocation(), touch->getPreviousLocation(),
                        touch->getStartLocation(), touch->getDelta()});
    };
    // Built without registering, so that the handlers below are in place before the listener is
    // attached to the scene.
    auto* listener = makeTouchListener("board", {});
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        record(touch);
        kept = touch;  // read later, as a long press does
        return true;
    };
    listener->onTouchMoved = [&](Touch* touch, Event*) { record(touch); };
    listener->onTouchEnded = [&](Touch* touch, Event*) { record(touch); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene());

    dispatcher()->injectTouchBegan(7, {100, 200});
    dispatcher()->injectTouchMoved(7, {130, 190});
    EXPECT_EQ(kept->getLocation(), Vec2(130, 190));  // the kept object follows the finger
    dispatcher()->injectTouchMoved(7, {110, 250});
    dispatcher()->injectTouchEnded(7, {110, 250});

    ASSERT_EQ(seen.size(), 4u);
    // Delta is location minus previous location: the second move goes from (130, 190) to (110,
    // 250) and yields (-20, 60). The end repeats the last point, so previous catches up and delta
    // is zero.
    const struct {
        Vec2 location;
        Vec2 previous;
        Vec2 delta;
    } expected[] = {
        {{100, 200}, {100, 200}, {0, 0}},
        {{130, 190}, {100, 200}, {30, -10}},
        {{110, 250}, {130, 190}, {-20, 60}},
        {{110, 250}, {110, 250}, {0, 0}},
    };
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].touch, seen[0].touch);
        EXPECT_EQ(seen[i].id, 7);
        EXPECT_EQ(seen[i].location, expected[i].location);
        EXPECT_EQ(seen[i].previous, expected[i].previous);
        // The start point stays where the finger first landed, whatever moves follow.
        EXPECT_EQ(seen[i].start, Vec2(100, 200));
        EXPECT_EQ(seen[i].delta, expected[i].delta);
    }

    // A retained touch stays readable after its finger lifted; the next finger gets a new object.
    step();
    EXPECT_EQ(kept->getLocation(), Vec2(110, 250));
    // The next began overwrites kept, so a second reference is needed to compare the old object
    // with the new one. Finger id 7 is the same for both.
    RefPtr<Touch> first = kept;
    dispatcher()->injectTouchBegan(7, {0, 0});
    EXPECT_NE(kept.get(), first.get());
    dispatcher()->injectTouchMoved(7, {5, 5});
    EXPECT_EQ(first->getLocation(), Vec2(110, 250));
    EXPECT_EQ(kept->getLocation(), Vec2(5, 5));
}

}  // namespace
