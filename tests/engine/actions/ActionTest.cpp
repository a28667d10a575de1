/*
 * Checks what actions do to a node: the values they produce over time, how groups and repeats
 * share out a step, which arguments are refused, and how copies, reversals and subclasses behave.
 * The formula test works without the manager, calling startWithTarget and update by hand with t
 * between 0 and 1. The tests that run actions on the clock queue them with runAction and spend
 * time with step or advance. In the formula test a node's state is a flat list of floats: stateOf
 * builds it from the start values, a row of the table changes it, and readState fetches the real
 * one. Those two and Field must keep the same order.
 */
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

#include "tests/support/EngineTest.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;
using testing_support::EngineTest;

class ActionTest : public EngineTest {
protected:
    // The position is set before the node enters the scene, so an action queued later starts from
    // it.
    Node* addNode(const Vec2& position = Vec2::ZERO) {
        Node* node = Node::create();
        node->setPosition(position);
        scene()->addChild(node);
        return node;
    }
};

/// Every property an action may touch, so one table can compare them all.
std::vector<float> readState(const Node& node) {
    // The order below has to match stateOf and Field, because the values are compared by index
    // alone.
    const Color3B& c = node.getColor();
    return {node.getPositionX(),
            node.getPositionY(),
            node.getScaleX(),
            node.getScaleY(),
            node.getRotation(),
            static_cast<float>(node.getOpacity()),
            static_cast<float>(c.r),
            static_cast<float>(c.g),
            static_cast<float>(c.b),
            node.getContentSize().width,
            node.getContentSize().height};
}

// The table fills this by position, so the order of the members matters: {{10, 20}, 1, 1, 30.0f}
// sets the rotation and leaves the rest at the defaults. Position and size differ between their
// axes, so swapped axes show up.
struct StartState {
    Vec2 position{10.0f, 20.0f};
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    std::uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
    Size size{100.0f, 50.0f};
};

// Gives the state of a node that no action has touched; a row then overwrites just the values its
// action should change.
std::vector<float> stateOf(const StartState& s) {
    return {s.position.x,
            s.position.y,
            s.scaleX,
            s.scaleY,
            s.rotation,
            static_cast<float>(s.opacity),
            static_cast<float>(s.color.r),
            static_cast<float>(s.color.g),
            static_cast<float>(s.color.b),
            s.size.width,
            s.size.height};
}

// Indexes into the lists of readState and stateOf. It is unscoped so that s[kX] works without a
// cast, and a failure prints this number as its field.
enum Field { kX, kY, kScaleX, kScaleY, kRotation, kOpacity, kRed, kGreen, kBlue, kWidth, kHeight };

// One axis of a cubic curve from a to d with control values b and c. At t = 0.5 the weights are
// 1/8, 3/8, 3/8 and 1/8, so 10, 0, 50, 200 gives 1.25 + 0 + 18.75 + 25 = 45.
double cubicBezier(double a, double b, double c, double d, double t) {
    const double u = 1.0 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// Height above the straight path. The phase is how far the current jump has come, and the parabola
// peaks at "height" half way through it. With height 50 and 2 jumps, t = 0.25 gives phase 0.5 and
// the full 50; t = 1 gives phase 0 and lands on the ground.
double hop(double height, double jumps, double t) {
    const double phase = t * jumps - std::floor(t * jumps);
    return 4.0 * height * phase * (1.0 - phase);
}

// What "expect" does not write keeps its start value, so each row also checks that the action
// leaves the other properties alone.
struct IntervalCase {
    std::string name;
    StartState start;
    std::function<ActionInterval*()> make;
    /// The expected state at t, starting from the start state.
    std::function<void(std::vector<float>&, double t)> expect;
};

// Durations are 2 seconds throughout, but t is the fraction done, not seconds. The turn from 350
// to 10 degrees goes 20 degrees forward, past 360, and must read exactly 10 at t = 1, not 370.
TEST_F(ActionTest, IntervalActionsFollowTheirFormulas) {
    const std::vector<IntervalCase> cases = {
        {"MoveTo",
         {},
         [] { return MoveTo::create(2.0f, Vec2(110.0f, -80.0f)); },
         [](auto& s, double t) {
             s[kX] = 10 + 100 * t;
             s[kY] = 20 - 100 * t;
         }},
        {"MoveBy",
         {},
         [] { return MoveBy::create(2.0f, Vec2(30.0f, -40.0f)); },
         [](auto& s, double t) {
             s[kX] = 10 + 30 * t;
             s[kY] = 20 - 40 * t;
         }},
        {"JumpBy",
         {},
         [] { return JumpBy::create(2.0f, Vec2(100.0f, 10.0f), 50.0f, 2); },
         [](auto& s, double t) {
             s[kX] = 10 + 100 * t;
             // The straight path and the hop add up: at t = 0.25 that is 20 + 2.5 + 50 = 72.5.
             s[kY] = 20 + 10 * t + hop(50, 2, t);
         }},
        {"JumpTo",
         {},
         [] { return JumpTo::create(2.0f, Vec2(60.0f, 0.0f), 30.0f, 3); },
         [](auto& s, double t) {
             // The target (60, 0) is absolute, so from (10, 20) the way is 50 in x and -20 in y.
             s[kX] = 10 + 50 * t;
             s[kY] = 20 - 20 * t + hop(30, 3, t);
         }},
        {"BezierTo",
         {},
         [] {
             return BezierTo::create(2.0f, {{0.0f, 100.0f}, {50.0f, 100.0f}, {200.0f, 0.0f}});
         },
         [](auto& s, double t) {
             // The points are absolute and the node's own position serves as the first one, so the
             // curve ends at x = 200.
             s[kX] = cubicBezier(10, 0, 50, 200, t);
             s[kY] = cubicBezier(20, 100, 100, 0, t);
         }},
        {"BezierToEqualControlPoints",
         {},
         [] {
             return BezierTo::create(2.0f, {{40.0f, 40.0f}, {40.0f, 40.0f}, {80.0f, 20.0f}});
         },
         [](auto& s, double t) {
             // Two equal control points are a valid curve and must not be treated as a special
             // case.
             s[kX] = cubicBezier(10, 40, 40, 80, t);
             s[kY] = cubicBezier(20, 40, 40, 20, t);
         }},
        {"BezierBy",
         {},
         [] {
             return BezierBy::create(2.0f, {{0.0f, 100.0f}, {50.0f, 100.0f}, {200.0f, 0.0f}});
         },
         [](auto& s, double t) {
             // The same points as offsets: the curve starts at 0 and is moved by the start
             // position, so it ends at x = 210.
             s[kX] = 10 + cubicBezier(0, 0, 50, 200, t);
             s[kY] = 20 + cubicBezier(0, 100, 100, 0, t);
         }},
        {"ScaleToUniform",
         {},
         [] { return ScaleTo::create(2.0f, 3.0f); },
         [](auto& s, double t) { s[kScaleX] = s[kScaleY] = 1 + 2 * t; }},
        {"ScaleToPerAxis",
         {{10, 20}, 2.0f, 4.0f},
         [] { return ScaleTo::create(2.0f, 0.0f, 1.0f); },
         [](auto& s, double t) {
             s[kScaleX] = 2 - 2 * t;
             s[kScaleY] = 4 - 3 * t;
         }},
        {"ScaleBy",
         {{10, 20}, 2.0f, 3.0f},
         [] { return ScaleBy::create(2.0f, 1.5f, 0.5f); },
         [](auto& s, double t) {
             // The factors apply to the start scale: 2 * 1.5 = 3 is a change of 1, and 3 * 0.5 =
             // 1.5 is a change of -1.5.
             s[kScaleX] = 2 + 1 * t;
             s[kScaleY] = 3 - 1.5 * t;
         }},
        {"RotateBy",
         {{10, 20}, 1, 1, 30.0f},
         [] { return RotateBy::create(2.0f, -90.0f); },
         [](auto& s, double t) { s[kRotation] = 30 - 90 * t; }},
        {"RotateTo",
         {{10, 20}, 1, 1, 20.0f},
         [] { return RotateTo::create(2.0f, -30.0f); },
         [](auto& s, double t) { s[kRotation] = 20 - 50 * t; }},
        {"RotateToTheShortWayRound",
         {{10, 20}, 1, 1, 350.0f},
         [] { return RotateTo::create(2.0f, 10.0f); },
         [](auto& s, double t) { s[kRotation] = t == 1.0 ? 10 : 350 + 20 * t; }},
        {"FadeTo",
         {},
         [] { return FadeTo::create(2.0f, 55); },
         [](auto& s, double t) { s[kOpacity] = std::round(255 - 200 * t); }},
        {"FadeIn",
         {{10, 20}, 1, 1, 0, 0},
         [] { return FadeIn::create(2.0f); },
         [](auto& s, double t) { s[kOpacity] = std::round(255 * t); }},
        {"FadeOut",
         {},
         [] { return FadeOut::create(2.0f); },
         [](auto& s, double t) { s[kOpacity] = std::round(255 - 255 * t); }},
        {"TintTo",
         {},
         [] { return TintTo::create(2.0f, Color3B(0, 128, 255)); },
         [](auto& s, double t) {
             // Colour channels are whole numbers and halves round up here: at t = 0.5 red is 127.5
             // and must read 128. Blue goes from 255 to 255 and needs no line.
             s[kRed] = std::round(255 - 255 * t);
             s[kGreen] = std::round(255 - 127 * t);
         }},
        {"ResizeTo",
         {},
         [] { return ResizeTo::create(2.0f, Size(200.0f, 10.0f)); },
         [](auto& s, double t) {
             s[kWidth] = 100 + 100 * t;
             s[kHeight] = 50 - 40 * t;
         }},
        {"DelayTime", {}, [] { return DelayTime::create(2.0f); }, [](auto&, double) {}},
    };
    for (const IntervalCase& c : cases) {
        for (double t : {0.0, 0.1, 0.25, 0.5, 0.8, 1.0}) {
            SCOPED_TRACE(c.name + " at t=" + std::to_string(t));
            // A new node and action for each t, so the result cannot depend on updates made for an
            // earlier t.
            Node* node = Node::create();
            node->setPosition(c.start.position);
            node->setScale(c.start.scaleX, c.start.scaleY);
            node->setRotation(c.start.rotation);
            node->setOpacity(c.start.opacity);
            node->setColor(c.start.color);
            node->setContentSize(c.start.size);
            ActionInterval* action = c.make();
            ASSERT_NE(action, nullptr);
            EXPECT_FLOAT_EQ(action->getDuration(), 2.0f);
            // Captures the start values, so the node's state must be complete before this call.
            action->startWithTarget(node);
            action->update(static_cast<float>(t));
            std::vector<float> expected = stateOf(c.start);
            c.expect(expected, t);
            const std::vector<float> actual = readState(*node);
            for (std::size_t i = 0; i < expected.size(); ++i) {
                // The formulas work in double and the node in float, hence the tolerance.
                EXPECT_NEAR(actual[i], expected[i], 1e-3) << "field " << i;
            }
        }
    }
}

TEST_F(ActionTest, InstantActionsTakeEffectAtTheNextStep) {
    struct InstantCase {
        std::string name;
        std::function<ActionInstant*()> make;
        std::function<void(Node*)> check;
    };
    const std::vector<InstantCase> cases = {
        {"Place", [] { return Place::create(Vec2(5.0f, 6.0f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5.0f, 6.0f)); }},
        {"PlaceKeepsY", [] { return Place::createWithX(-7.0f); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-7.0f, 2.0f)); }},
        {"Hide", [] { return Hide::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"Show", [] { return Show::create(); }, [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"RemoveSelf", [] { return RemoveSelf::create(); }, [](Node* n) { EXPECT_EQ(n->getParent(), nullptr); }},
    };
    for (const InstantCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode({1.0f, 2.0f});
        // The RemoveSelf row takes the node out of the scene, and the check still reads it
        // afterwards.
        node->retain();
        // Show needs a hidden node and Hide a visible one; otherwise the action would have nothing
        // to change.
        node->setVisible(c.name != "Show");
        const Vec2 before = node->getPosition();
        const bool visibleBefore = node->isVisible();
        node->runAction(c.make());
        // Never inside runAction.
        EXPECT_EQ(node->getPosition(), before);
        // Together with the checks around it, this shows that queuing an instant has changed
        // neither place, visibility nor parent.
        EXPECT_EQ(node->isVisible(), visibleBefore);
        EXPECT_EQ(node->getParent(), scene());
        step();
        c.check(node);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        // After the RemoveSelf row the node has no parent any more by the time this is called. The
        // test's own reference goes last.
        node->removeFromParent();
        node->release();
    }
}

TEST_F(ActionTest, RemoveSelfCleansUpTheTarget) {
    Node* node = addNode();
    int fired = 0;
    // Queued first, so the node leaves in the first step, while the delayed sequence and the
    // scheduled call are still 0.1 s away. One counter serves both, so either of them surviving
    // the removal is noticed.
    node->runAction(RemoveSelf::create());
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++fired; })}));
    node->scheduleOnce([&](float) { ++fired; }, 0.1f, "later");
    step();
    advance(0.5f);
    EXPECT_EQ(fired, 0);
}

// A quarter of a one-second move of 100 is 25. An action that used its first step merely to start
// would still be at 0.
TEST_F(ActionTest, FirstStepCountsItsFullDt) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)));
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.0f);
}

TEST_F(ActionTest, ZeroAndNegativeDurationsFinishOnTheFirstStep) {
    const std::vector<std::function<ActionInterval*()>> makers = {
        [] { return MoveTo::create(0.0f, Vec2(50.0f, 60.0f)); },
        [] { return MoveTo::create(-1.0f, Vec2(50.0f, 60.0f)); },
        [] { return MoveBy::create(-0.5f, Vec2(40.0f, 40.0f)); },
        [] {
            return BezierTo::create(0.0f, {{0, 0}, {0, 0}, {50.0f, 60.0f}});
        },
    };
    for (const auto& make : makers) {
        Node* node = addNode({10.0f, 20.0f});
        ActionInterval* action = make();
        // A negative duration reads back as 0, so -1 and -0.5 behave just like an explicit 0.
        EXPECT_EQ(action->getDuration(), 0.0f);
        node->runAction(action);
        step();
        // The relative move of (40, 40) from (10, 20) also ends at (50, 60), so one check fits all
        // the makers.
        EXPECT_EQ(node->getPosition(), Vec2(50.0f, 60.0f));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
    // The same for other properties, with three zero-length actions on one node finishing
    // together.
    Node* node = addNode();
    node->runAction(FadeTo::create(0.0f, 102));
    node->runAction(ScaleTo::create(0.0f, 0.2f));
    node->runAction(RotateBy::create(0.0f, 45.0f));
    step();
    EXPECT_EQ(node->getOpacity(), 102);
    EXPECT_FLOAT_EQ(node->getScale(), 0.2f);
    EXPECT_FLOAT_EQ(node->getRotation(), 45.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallFuncFiresInTheStepItsSlotIsReached) {
    struct TimingCase {
        float delay;
        float dt;
        int expectedStep;  // 1-based
    };
    const std::vector<TimingCase> cases = {
        {0.5f, kFrame, 30}, {1.0f, kFrame, 60}, {0.3f, 0.1f, 3}, {0.0f, kFrame, 1}, {0.25f, 0.1f, 3}};
    for (const TimingCase& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + " dt " + std::to_string(c.dt));
        Node* node = addNode();
        int firedAt = 0;
        int stepIndex = 0;
        node->runAction(Sequence::create({DelayTime::create(c.delay), CallFunc::create([&] { firedAt = stepIndex; })}));
        // The limit turns a callback that never fires into a failed check instead of an endless
        // loop. The index rises before the step, so 0 can stand for "not fired".
        while (stepIndex < 100 && firedAt == 0) {
            ++stepIndex;
            step(c.dt);
        }
        EXPECT_EQ(firedAt, c.expectedStep);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, LeftoverTimeCarriesIntoTheNextChildren) {
    Node* node = addNode();
    Vec2 seenByCallback{-1.0f, -1.0f};
    node->runAction(Sequence::create({
        MoveBy::create(0.5f, Vec2(100.0f, 0.0f)),
        CallFunc::create([&] { seenByCallback = node->getPosition(); }),
        DelayTime::create(0.0f),
        MoveBy::create(0.5f, Vec2(0.0f, 100.0f)),
        MoveBy::create(1.0f, Vec2(-100.0f, 0.0f)),
    }));
    // The first move takes 0.5 s and the remaining 0.1 s goes to the second: 0.1 / 0.5 * 100 = 20
    // in y.
    step(0.6f);
    // The instant ran after the first move ended and before the second began.
    EXPECT_EQ(seenByCallback, Vec2(100.0f, 0.0f));
    EXPECT_NEAR(node->getPositionY(), 20.0f, 1e-4);
    step(0.65f);  // 1.25 s: second move done, the third a quarter through
    EXPECT_NEAR(node->getPositionX(), 75.0f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 100.0f, 1e-4);
    // Brings the total to 2 s, the sum of all the children, so the sequence ends exactly here.
    step(0.75f);
    EXPECT_EQ(node->getPosition(), Vec2(0.0f, 100.0f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, OneChildSequenceAndInstantOnlyGroupsRunAtTheFirstStep) {
    Node* node = addNode();
    int calls = 0;
    // A group of one is allowed and behaves like its child: 0.25 s of 0.5 s gives 5 of 10.
    node->runAction(Sequence::create({MoveBy::create(0.5f, Vec2(10.0f, 0.0f))}));
    node->runAction(Sequence::create({CallFunc::create([&] { ++calls; }), Hide::create()}));
    node->runAction(Spawn::create({CallFunc::create([&] { ++calls; }), Hide::create()}));
    step(0.25f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(node->isVisible());
    EXPECT_NEAR(node->getPositionX(), 5.0f, 1e-5);
    // The move is what remains; the two groups made of instants were finished within the first
    // step.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, StartValuesAreCapturedWhenAChildIsReached) {
    Node* node = addNode();
    node->setScale(1.0f);
    node->runAction(Sequence::create({DelayTime::create(0.5f), MoveTo::create(0.5f, Vec2(100.0f, 0.0f))}));
    node->runAction(Sequence::create({DelayTime::create(0.5f), ScaleTo::create(0.5f, 3.0f)}));
    step(0.25f);
    // Changed during the delay, before either second child has started. From here the move has 50
    // to go and the scale 1, so half way they stand at 75 and 2.5. Start values taken at runAction
    // would give 50 and 2.
    node->setPosition(Vec2(50.0f, 0.0f));
    node->setScale(2.0f);
    step(0.5f);  // 0.75 s: half way from where the node was when the moves began
    EXPECT_NEAR(node->getPositionX(), 75.0f, 1e-4);
    EXPECT_NEAR(node->getScale(), 2.5f, 1e-5);
    step(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(100.0f, 0.0f));
    EXPECT_FLOAT_EQ(node->getScale(), 3.0f);
}

TEST_F(ActionTest, ScaleToTargetIsFixedAtCreation) {
    Node* node = addNode();
    node->setScale(2.0f);
    // The argument is worked out at once from the scale of 2, so the end is 2.4 whatever the scale
    // is when the action starts.
    ActionInterval* beat = ScaleTo::create(0.5f, node->getScale() * 1.2f);
    node->setScale(1.0f);
    node->runAction(beat);
    advance(0.5f);
    EXPECT_FLOAT_EQ(node->getScale(), 2.4f);
}

TEST_F(ActionTest, MoveByKeepsMovesMadeFromOutside) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)));
    step(0.5f);
    // Half way the node is at (50, 0), and this shifts it to (70, 30). The second half adds its
    // own 50 on top and ends at (120, 30); writing start plus offset would lose the shift.
    node->setPosition(node->getPosition() + Vec2(20.0f, 30.0f));
    step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 120.0f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 30.0f, 1e-4);
}

TEST_F(ActionTest, MoveByInsideRepeatRestartsFromTheCurrentPosition) {
    Node* node = addNode({5.0f, 5.0f});
    // A shake ends where it started.
    node->runAction(Repeat::create(
        Sequence::create({MoveBy::create(0.05f, Vec2(8.0f, 0.0f)), MoveBy::create(0.05f, Vec2(-8.0f, 0.0f))}), 4));
    // Half of the first 0.05 s move: 5 + 4 = 9.
    step(0.025f);
    EXPECT_NEAR(node->getPositionX(), 9.0f, 1e-4);
    // Four rounds of 0.1 s fit into this, so the repeat has ended and every move has been undone.
    advance(0.5f);
    EXPECT_NEAR(node->getPositionX(), 5.0f, 1e-4);

    Node* sweeper = addNode();
    sweeper->runAction(Repeat::create(MoveBy::create(1.0f, Vec2(10.0f, 0.0f)), 3));
    step(1.0f);
    // The second iteration starts from here and ends at -40. Counting from the first start would
    // put the node at 20 instead.
    sweeper->setPosition(Vec2(-50.0f, 0.0f));  // moved between iterations
    step(1.0f);
    EXPECT_NEAR(sweeper->getPositionX(), -40.0f, 1e-4);
}

TEST_F(ActionTest, RepeatRunsItsCountIncludingSeveralIterationsInOneStep) {
    Node* node = addNode();
    int count = 0;
    node->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++count; })}), 5));
    step(0.1f);
    EXPECT_EQ(count, 1);
    // At 0.35 s the second and third iterations have ended, at 0.2 s and 0.3 s, so one step fires
    // two callbacks.
    step(0.25f);  // 0.35 s
    EXPECT_EQ(count, 3);
    // There is time for more than five iterations, but the count ends the repeat and the surplus
    // is dropped.
    step(1.0f);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatDurationsDoNotOverflow) {
    // This is the largest 32-bit unsigned number. A float cannot hold it exactly, so the check
    // asks for the duration in double.
    auto* forever = Repeat::create(DelayTime::create(1.0f), 4294967295u);
    EXPECT_DOUBLE_EQ(forever->getExactDuration(), 4294967295.0);
    auto* finite = Repeat::create(MoveBy::create(0.5f, Vec2(1.0f, 0.0f)), 2147483647u);
    EXPECT_DOUBLE_EQ(finite->getExactDuration(), 2147483647.0 * 0.5);
    // Finite, so it sits in a sequence whose later child waits for it.
    Node* node = addNode();
    bool after = false;
    node->runAction(Sequence::create({forever, CallFunc::create([&] { after = true; })}));
    node->runAction(finite);
    // Six half-second moves of 1 fit into 3 seconds. The callback behind the huge repeat has to
    // wait, as that repeat is long but not endless.
    advance(3.0f);
    EXPECT_FALSE(after);
    EXPECT_NEAR(node->getPositionX(), 6.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
}

TEST_F(ActionTest, RepeatsOfZeroDurationRunOneIterationPerStep) {
    Node* node = addNode();
    int forever = 0;
    int counted = 0;
    int afterCounted = 0;
    // An iteration that takes no time never uses up the step, so repeating until the time is gone
    // would hang. One iteration per step avoids that.
    node->runAction(RepeatForever::create(
        Sequence::create({CallFunc::create([&] { ++forever; }), Place::create(Vec2(1.0f, 1.0f))})));
    node->runAction(Sequence::create(
        {Repeat::create(CallFunc::create([&] { ++counted; }), 3), CallFunc::create([&] { afterCounted = counted; })}));
    step();
    EXPECT_EQ(forever, 1);
    EXPECT_EQ(counted, 1);
    // Five steps in all: the endless repeat counts each of them, the counted one stops at 3.
    stepFrames(4);
    EXPECT_EQ(forever, 5);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(afterCounted, 3);  // the sequence waited for every iteration
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    Node* huge = addNode();
    int hugeCount = 0;
    // Run to completion inside one step, this would be more than four billion calls.
    huge->runAction(Repeat::create(Spawn::create({CallFunc::create([&] { ++hugeCount; })}), 4294967295u));
    stepFrames(3);
    EXPECT_EQ(hugeCount, 3);
}

TEST_F(ActionTest, RepeatForeverCarriesLeftoverTime) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(10.0f, 0.0f))));
    // Two whole iterations give 20 and half of the third gives 5, all in one step.
    step(2.5f);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-4);
    advance(10.0f, 0.1f);
    // A hundred small steps add up more rounding error than the single step above, so the
    // tolerance is wider.
    EXPECT_NEAR(node->getPositionX(), 125.0f, 1e-2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestChild) {
    Node* node = addNode();
    auto* spawn = Spawn::create({MoveBy::create(1.0f, Vec2(100.0f, 0.0f)), FadeOut::create(0.4f), Hide::create()});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.0f);
    node->runAction(spawn);
    // The fade ended at 0.4 s and the instant took effect at once, while the move is half done and
    // keeps the group running.
    step(0.5f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FALSE(node->isVisible());
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->setOpacity(200);  // the finished fade leaves it alone
    step(0.5f);
    EXPECT_EQ(node->getOpacity(), 200);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, GroupsRejectEmptyNullAndEndlessChildren) {
    expectCheckFailure("Action: a group needs at least one action");
    expectCheckFailure("Action: a group cannot hold a null action");
    expectCheckFailure("Action: a group cannot hold a never-ending action");
    expectCheckFailure("Action: Repeat needs an action");
    expectCheckFailure("Action: an easing needs an action");
    // The calls below meet the announced failures one by one, in the same order. Each refusal
    // returns null.
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Spawn::create({DelayTime::create(1.0f), nullptr}), nullptr);
    // An endless child would keep the sequence from ever ending.
    EXPECT_EQ(Sequence::create({RepeatForever::create(DelayTime::create(1.0f))}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
}

TEST_F(ActionTest, CloneDeepCopiesAnEasedSequenceWithItsCallbacks) {
    int calls = 0;
    auto* original = EaseSineOut::create(Sequence::create(
        {MoveBy::create(0.5f, Vec2(10.0f, 0.0f)), CallFunc::create([&calls] { ++calls; }), FadeTo::create(0.5f, 0)}));
    original->setTag(7);
    auto* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    // An action keeps its target and progress in itself, so the copy needs an inner action of its
    // own, and that one its own children, before both can run at the same time.
    EXPECT_NE(copy->getInnerAction(), original->getInnerAction());
    auto* innerCopy = dynamic_cast<Sequence*>(copy->getInnerAction());
    auto* innerOriginal = dynamic_cast<Sequence*>(original->getInnerAction());
    ASSERT_TRUE(innerCopy && innerOriginal);
    ASSERT_EQ(innerCopy->getActionCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(innerCopy->getAction(i), innerOriginal->getAction(i));

    Node* a = addNode();
    Node* b = addNode();
    a->runAction(original);
    b->runAction(copy);
    advance(1.0f);
    // The callback was copied along with its captured reference, so original and copy raise the
    // same counter.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(a->getPosition(), b->getPosition());
    EXPECT_EQ(b->getOpacity(), 0);
}

TEST_F(ActionTest, ReverseMirrorsWhatCanBeMirrored) {
    Node* node = addNode();
    node->setScale(2.0f);
    // The reversed scaling halves, taking the start scale of 2 to 1, and the move and turn change
    // sign. Three children of 0.5 s make up the 1.5 s below.
    node->runAction(Sequence::create({MoveBy::create(0.5f, Vec2(10.0f, 4.0f)), RotateBy::create(0.5f, 30.0f),
                                      ScaleBy::create(0.5f, 2.0f)})
                        ->reverse());
    advance(1.5f);
    EXPECT_NEAR(node->getPositionX(), -10.0f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), -4.0f, 1e-4);
    EXPECT_NEAR(node->getRotation(), -30.0f, 1e-4);
    EXPECT_NEAR(node->getScale(), 1.0f, 1e-5);

    // Here the type of the result matters: showing turns into hiding, fading in into fading out,
    // and MoveTo still gives a MoveTo, not null.
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1.0f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<MoveTo*>(MoveTo::create(1.0f, Vec2(1.0f, 1.0f))->reverse()), nullptr);

    // The path of a BezierBy walked back ends where it started.
    Node* flyer = addNode({3.0f, 4.0f});
    auto* path = BezierBy::create(0.5f, {{0.0f, 40.0f}, {30.0f, 40.0f}, {50.0f, 0.0f}});
    // The outward flight ends at 3 + 50 = 53, and the reversed one sets out from there and returns
    // to 3.
    flyer->runAction(Sequence::create({path, path->reverse()}));
    step(0.5f);
    EXPECT_NEAR(flyer->getPositionX(), 53.0f, 1e-4);
    step(0.5f);
    EXPECT_NEAR(flyer->getPositionX(), 3.0f, 1e-4);
    EXPECT_NEAR(flyer->getPositionY(), 4.0f, 1e-4);
}

TEST_F(ActionTest, SpawnReverseEndsAllChildrenTogether) {
    Node* node = addNode();
    node->setOpacity(0);
    std::uint8_t opacityAtEnd = 0;
    // Forwards, the fade fills the first quarter of the second. Reversed, it becomes a fade in
    // that fills the last quarter, from 0.75 s to 1 s.
    auto* spawn = Spawn::create({MoveBy::create(1.0f, Vec2(10.0f, 0.0f)), FadeOut::create(0.25f)});
    node->runAction(Sequence::create({spawn->reverse(), CallFunc::create([&] { opacityAtEnd = node->getOpacity(); })}));
    step(0.5f);
    EXPECT_EQ(node->getOpacity(), 0);  // the reversed fade waits for its slot at the end
    EXPECT_NEAR(node->getPositionX(), -5.0f, 1e-4);
    // At 0.875 s the fade is half way through its slot: 127.5, rounded to 128.
    step(0.375f);
    EXPECT_EQ(node->getOpacity(), 128);
    // The callback stands behind the spawn and runs in this same step, so it must already see the
    // finished fade.
    step(0.125f);
    EXPECT_EQ(opacityAtEnd, 255);
    EXPECT_NEAR(node->getPositionX(), -10.0f, 1e-4);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    Node* node = addNode();
    // runAction hands back the action, so it can be tagged after it was queued, and the tag is
    // found before the first step.
    Action* beat = node->runAction(RepeatForever::create(ScaleBy::create(0.2f, 1.1f)));
    beat->setTag(20);
    Action* other = node->runAction(DelayTime::create(5.0f));
    EXPECT_EQ(node->getActionByTag(20), beat);
    step();
    node->stopActionByTag(20);
    EXPECT_EQ(node->getActionByTag(20), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    other->setTag(28);
    node->stopAllActionsByTag(28);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A subclass in the style of a skeleton-animation trigger: the base update, then its own effect.
class CountingInstant : public ActionInstant {
public:
    static CountingInstant* create(int* counter) {
        auto* action = new CountingInstant();
        action->m_counter = counter;
        // The second argument tells whether the setup worked. An instant has nothing to set up, so
        // it is simply true.
        return finishCreate(action, true);
    }
    // The copy shares the counter, so the original and its copies add to one total.
    [[nodiscard]] CountingInstant* clone() const override { return create(m_counter); }
    [[nodiscard]] CountingInstant* reverse() const override { return clone(); }
    void update(float t) override {
        ActionInstant::update(t);
        // A hidden target gets the base update but is not counted.
        if (m_target && m_target->isVisible())
            ++*m_counter;
    }

protected:
    CountingInstant() = default;
    int* m_counter = nullptr;
};

// An interval subclass in the style of a Bezier flight that also turns.
class RiseAndTurn : public ActionInterval {
public:
    static RiseAndTurn* create(float duration, float height) {
        auto* action = new RiseAndTurn();
        // The result of the init goes straight into finishCreate, which takes the place of the
        // autorelease written out in other create functions.
        return finishCreate(action, action->initWithDuration(duration, height));
    }
    [[nodiscard]] RiseAndTurn* clone() const override { return create(getDuration(), m_height); }
    [[nodiscard]] RiseAndTurn* reverse() const override { return create(getDuration(), -m_height); }
    void startWithTarget(Node* target) override {
        // The base call sets the target. The start position is read here and not in create, so
        // inside a sequence it is the place reached by then.
        ActionInterval::startWithTarget(target);
        m_start = target->getPosition();
    }
    void update(float t) override {
        // Worked out from the start each time, so any t can be asked for and repeated updates do
        // not add up. The rotation is likewise set outright to 90 * t, whatever it was before.
        m_target->applyPosition(m_start + Vec2(0.0f, m_height * t));
        m_target->setRotation(90.0f * t);
    }

protected:
    RiseAndTurn() = default;
    bool initWithDuration(float duration, float height) {
        // The version with two arguments hides the one of the base class, so the base has to be
        // named to be reached.
        if (!ActionInterval::initWithDuration(duration))
            return false;
        m_height = height;
        return true;
    }

    float m_height = 0.0f;
    Vec2 m_start;
};

TEST_F(ActionTest, CustomSubclassesRunInGroupsAndEasings) {
    int count = 0;
    FiniteTimeAction* instant = CountingInstant::create(&count);
    FiniteTimeAction* interval = RiseAndTurn::create(1.0f, 40.0f);
    EXPECT_NE(dynamic_cast<ActionInstant*>(instant), nullptr);
    EXPECT_EQ(dynamic_cast<ActionInterval*>(instant), nullptr);
    EXPECT_NE(dynamic_cast<ActionInterval*>(interval), nullptr);

    Node* node = addNode({0.0f, 10.0f});
    // The clone is there because each place in the sequence needs its own object. The easing
    // squares the progress: at half time it is 0.25, so the node is at 10 + 40 * 0.25 = 20.
    node->runAction(EaseQuadraticIn::create(Sequence::create({interval, instant, instant->clone()})));
    step(0.5f);
    EXPECT_NEAR(node->getPositionY(), 10.0f + 40.0f * 0.25f, 1e-4);
    // The instants sit at the very end of the sequence and must wait for the full second; then
    // both fire.
    EXPECT_EQ(count, 0);
    step(0.5f);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(node->getPosition(), Vec2(0.0f, 50.0f));
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
}

/// Records positions given through the virtual setter, so tests can tell it from applyPosition.
class RecordingNode : public Node {
public:
    static RecordingNode* create() {
        auto* node = new RecordingNode();
        node->init();
        node->autorelease();
        return node;
    }
    // Counts and passes the call on, so the node still moves normally. applyPosition must not come
    // through here.
    void setPosition(const Vec2& position) override {
        ++positionSets;
        Node::setPosition(position);
    }
    // The counterpart for sizes, where actions are expected to use the setter, so that a subclass
    // can react to a new size.
    void setContentSize(const Size& size) override {
        ++sizeSets;
        Node::setContentSize(size);
    }
    int positionSets = 0;
    int sizeSets = 0;
};

TEST_F(ActionTest, MovesUseApplyPositionAndResizeUsesTheVirtualSetter) {
    RecordingNode* node = RecordingNode::create();
    scene()->addChild(node);
    // Puts the moving actions and a resize on one node. Where the node ends up does not matter
    // here, only which setters were called.
    node->runAction(Spawn::create({MoveTo::create(0.2f, Vec2(5.0f, 5.0f)), MoveBy::create(0.2f, Vec2(1.0f, 1.0f)),
                                   JumpBy::create(0.2f, Vec2(1.0f, 0.0f), 3.0f, 1),
                                   BezierTo::create(0.2f, {{1, 1}, {2, 2}, {3, 3}}), Place::create(Vec2(1.0f, 2.0f)),
                                   ResizeTo::create(0.2f, Size(10.0f, 10.0f))}));
    advance(0.3f);
    EXPECT_EQ(node->positionSets, 0);
    // More than one call means that the size changed along the way and not just at the end.
    EXPECT_GT(node->sizeSets, 1);
    EXPECT_EQ(node->getContentSize(), Size(10.0f, 10.0f));
}

}  // namespace
