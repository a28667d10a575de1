/*
 * Checks the easing curves against formulas written out a second time here, so that an error in
 * the engine's maths cannot hide in the expected values. One table of cases links a curve, its
 * parameter, its formula and a factory for the matching action, and several tests loop over that
 * table and the shared sample times. Some tests call the curve function directly, others drive an
 * action by hand with startWithTarget and then update, and others let a node run it through the
 * stepped frames. The last tests cover what easing does to instant, sequenced and parallel inner
 * actions, where progress can run backwards or past 1.
 */
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

#include "tests/support/EngineTest.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace engine;
using testing_support::EngineTest;

constexpr double kPi = std::numbers::pi;
// With this value (k + 1) * t^3 - k * t^2 dips to about -0.1 near t = 0.42, so the back curves
// swing roughly a tenth of the distance outside the range 0 to 1.
constexpr double kBack = 1.70158;

// The standard curves, written out independently of the engine (Penner's forms, with the period of
// the elastic curves as a parameter).
double bounceOut(double t) {
    // n is d squared, so the first parabola reaches exactly 1 at t = 1 / d. The later arcs also
    // start and end at 1 and touch down at 0.75, 0.9375 and 0.984375 in between, which keeps the
    // curve continuous where the branches meet.
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d)
        return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
    if (t < 2.5 / d)
        return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
    return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}

double elasticIn(double t, double p) {
    // The ends are returned as they are because the formula misses 0 at t = 0: with p = 0.3 it
    // gives about -0.0005, far outside the 2e-6 tolerance of the tests.
    if (t == 0 || t == 1)
        return t;
    return -std::pow(2, 10 * t - 10) * std::sin((t - 1 - p / 4) * 2 * kPi / p);
}

double elasticOut(double t, double p) {
    // Here the end at t = 1 needs the exception: with p = 0.3 the decayed sine would still add
    // about 0.0005 to the final 1.
    if (t == 0 || t == 1)
        return t;
    return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * kPi / p) + 1;
}

double elasticInOut(double t, double p) {
    if (t == 0 || t == 1)
        return t;
    // Each half runs a full curve on doubled time, so an oscillation lasts p / 2 in terms of t.
    // The midpoint takes the second branch, where elasticOut(0) = 0 gives (0 + 1) / 2 = 0.5 and
    // the halves join.
    if (t < 0.5)
        return elasticIn(2 * t, p) / 2;
    return (elasticOut(2 * t - 1, p) + 1) / 2;
}

// One row ties an engine curve to its expected values. The same formula checks both easeValue with
// the given parameter and the action from make, so parameter has to equal the default rate or
// period of that action class. Rows whose formula has no rate or period hold 0.
struct EaseCase {
    std::string name;
    Ease curve;
    float parameter;
    std::function<double(double)> formula;
    std::function<ActionEase*(ActionInterval*)> make;  // the action class with default parameters
};

std::vector<EaseCase> easeCases() {
    // The lambdas that need r or c2 capture them by value because the returned rows outlive this
    // function. The rate curves are plain powers: at t = 0.25 the in curve gives 0.25^0.3, about
    // 0.66, and the out curve 0.25^(1 / 0.3), about 0.01.
    const double r = 0.3;
    // The in-out form takes a larger factor, about 2.595, since each half covers only half the
    // distance. At t = 0.25 it gives 0.25 * (3.595 * 0.5 - 2.595) / 2, about -0.1, so the swing
    // stays near a tenth.
    const double c2 = kBack * 1.525;
    return {
        {"EaseIn", Ease::RateIn, 0.3f, [=](double t) { return std::pow(t, r); },
         [](ActionInterval* a) { return EaseIn::create(a); }},
        {"EaseOut", Ease::RateOut, 0.3f, [=](double t) { return std::pow(t, 1 / r); },
         [](ActionInterval* a) { return EaseOut::create(a); }},
        {"EaseInOut", Ease::RateInOut, 0.3f,
         [=](double t) { return t < 0.5 ? std::pow(2 * t, r) / 2 : 1 - std::pow(2 - 2 * t, r) / 2; },
         [](ActionInterval* a) { return EaseInOut::create(a); }},
        {"EaseSineIn", Ease::SineIn, 0, [](double t) { return 1 - std::cos(t * kPi / 2); },
         [](ActionInterval* a) { return EaseSineIn::create(a); }},
        {"EaseSineOut", Ease::SineOut, 0, [](double t) { return std::sin(t * kPi / 2); },
         [](ActionInterval* a) { return EaseSineOut::create(a); }},
        {"EaseSineInOut", Ease::SineInOut, 0, [](double t) { return (1 - std::cos(kPi * t)) / 2; },
         [](ActionInterval* a) { return EaseSineInOut::create(a); }},
        {"EaseQuadraticIn", Ease::QuadIn, 0, [](double t) { return t * t; },
         [](ActionInterval* a) { return EaseQuadraticIn::create(a); }},
        {"EaseQuadraticOut", Ease::QuadOut, 0, [](double t) { return 1 - (1 - t) * (1 - t); },
         [](ActionInterval* a) { return EaseQuadraticOut::create(a); }},
        {"EaseQuadraticInOut", Ease::QuadInOut, 0,
         [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(2 - 2 * t, 2) / 2; },
         [](ActionInterval* a) { return EaseQuadraticInOut::create(a); }},
        {"EaseCubicIn", Ease::CubicIn, 0, [](double t) { return t * t * t; },
         [](ActionInterval* a) { return EaseCubicIn::create(a); }},
        {"EaseCubicOut", Ease::CubicOut, 0, [](double t) { return 1 - std::pow(1 - t, 3); },
         [](ActionInterval* a) { return EaseCubicOut::create(a); }},
        {"EaseCubicInOut", Ease::CubicInOut, 0,
         [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3) / 2; },
         [](ActionInterval* a) { return EaseCubicInOut::create(a); }},
        {"EaseQuarticIn", Ease::QuartIn, 0, [](double t) { return std::pow(t, 4); },
         [](ActionInterval* a) { return EaseQuarticIn::create(a); }},
        {"EaseQuarticOut", Ease::QuartOut, 0, [](double t) { return 1 - std::pow(1 - t, 4); },
         [](ActionInterval* a) { return EaseQuarticOut::create(a); }},
        {"EaseQuarticInOut", Ease::QuartInOut, 0,
         [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(2 - 2 * t, 4) / 2; },
         [](ActionInterval* a) { return EaseQuarticInOut::create(a); }},
        {"EaseQuinticIn", Ease::QuintIn, 0, [](double t) { return std::pow(t, 5); },
         [](ActionInterval* a) { return EaseQuinticIn::create(a); }},
        {"EaseQuinticOut", Ease::QuintOut, 0, [](double t) { return 1 - std::pow(1 - t, 5); },
         [](ActionInterval* a) { return EaseQuinticOut::create(a); }},
        {"EaseQuinticInOut", Ease::QuintInOut, 0,
         [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(2 - 2 * t, 5) / 2; },
         [](ActionInterval* a) { return EaseQuinticInOut::create(a); }},
        {"EaseExponentialIn", Ease::ExpoIn, 0, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); },
         [](ActionInterval* a) { return EaseExponentialIn::create(a); }},
        {"EaseExponentialOut", Ease::ExpoOut, 0, [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); },
         [](ActionInterval* a) { return EaseExponentialOut::create(a); }},
        {"EaseExponentialInOut", Ease::ExpoInOut, 0,
         [](double t) {
             // Without this the ends would be off by 2^-10 / 2, about 0.0005, because the powers
             // of two approach 0 and 1 but do not reach them.
             if (t == 0 || t == 1)
                 return t;
             return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
         },
         [](ActionInterval* a) { return EaseExponentialInOut::create(a); }},
        {"EaseCircularIn", Ease::CircIn, 0, [](double t) { return 1 - std::sqrt(1 - t * t); },
         [](ActionInterval* a) { return EaseCircularIn::create(a); }},
        {"EaseCircularOut", Ease::CircOut, 0, [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); },
         [](ActionInterval* a) { return EaseCircularOut::create(a); }},
        {"EaseCircularInOut", Ease::CircInOut, 0,
         [](double t) {
             // The second half mirrors the first around (0.5, 0.5): t = 0.25 gives about 0.067 and
             // t = 0.75 about 0.933.
             return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(2 - 2 * t, 2)) + 1) / 2;
         },
         [](ActionInterval* a) { return EaseCircularInOut::create(a); }},
        {"EaseBackIn", Ease::BackIn, 0, [](double t) { return (kBack + 1) * t * t * t - kBack * t * t; },
         [](ActionInterval* a) { return EaseBackIn::create(a); }},
        {"EaseBackOut", Ease::BackOut, 0,
         [](double t) { return 1 + (kBack + 1) * std::pow(t - 1, 3) + kBack * std::pow(t - 1, 2); },
         [](ActionInterval* a) { return EaseBackOut::create(a); }},
        {"EaseBackInOut", Ease::BackInOut, 0,
         [=](double t) {
             return t < 0.5 ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (2 * t - 2) + c2) + 2) / 2;
         },
         [](ActionInterval* a) { return EaseBackInOut::create(a); }},
        {"EaseBounceIn", Ease::BounceIn, 0, [](double t) { return 1 - bounceOut(1 - t); },
         [](ActionInterval* a) { return EaseBounceIn::create(a); }},
        {"EaseBounceOut", Ease::BounceOut, 0, [](double t) { return bounceOut(t); },
         [](ActionInterval* a) { return EaseBounceOut::create(a); }},
        {"EaseBounceInOut", Ease::BounceInOut, 0,
         [](double t) { return t < 0.5 ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2; },
         [](ActionInterval* a) { return EaseBounceInOut::create(a); }},
        {"EaseElasticIn", Ease::ElasticIn, 0.3f, [](double t) { return elasticIn(t, 0.3); },
         [](ActionInterval* a) { return EaseElasticIn::create(a); }},
        {"EaseElasticOut", Ease::ElasticOut, 0.3f, [](double t) { return elasticOut(t, 0.3); },
         [](ActionInterval* a) { return EaseElasticOut::create(a); }},
        {"EaseElasticInOut", Ease::ElasticInOut, 0.3f, [](double t) { return elasticInOut(t, 0.3); },
         [](ActionInterval* a) { return EaseElasticInOut::create(a); }},
    };
}

// The samples include both ends, the 0.5 where the in-out curves change branch, and at least one
// point in each arc of bounceOut, whose borders lie near 0.364, 0.727 and 0.909. Keep that
// coverage when changing the list.
const std::vector<double> kSamples = {0.0, 0.05, 0.1, 0.25, 0.36, 0.5, 0.63, 0.75, 0.9, 0.97, 1.0};

class EasingTest : public EngineTest {};

TEST_F(EasingTest, CurvesMatchTheStandardFormulas) {
    for (const EaseCase& c : easeCases()) {
        for (double t : kSamples) {
            SCOPED_TRACE(c.name + " at t=" + std::to_string(t));
            // The engine gets t rounded to float while the formula keeps the double, so the
            // tolerance has to absorb single precision error.
            EXPECT_NEAR(easeValue(c.curve, static_cast<float>(t), c.parameter), c.formula(t), 2e-6);
        }
    }
}

TEST_F(EasingTest, ParametersChangeTheRateAndThePeriod) {
    EXPECT_NEAR(easeValue(Ease::RateOut, 0.5f, 0.5f), 0.25, 1e-6);  // rate out 0.5 is t^2
    // The in curve uses the rate itself as exponent, 0.5^2, where the out curve uses 1 / rate.
    EXPECT_NEAR(easeValue(Ease::RateIn, 0.5f, 2.0f), 0.25, 1e-6);
    for (double t : kSamples) {
        // A period other than the 0.3 of the table shows that the argument is really used.
        EXPECT_NEAR(easeValue(Ease::ElasticOut, static_cast<float>(t), 0.45f), elasticOut(t, 0.45), 2e-6);
    }
    Node* node = Node::create();
    auto* ease = EaseOut::create(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)), 0.5f);
    EXPECT_FLOAT_EQ(ease->getRate(), 0.5f);
    ease->startWithTarget(node);
    ease->update(0.5f);
    // Rate 0.5 squares the progress: 100 * 0.5^2 = 25.
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-4);
    auto* elastic = EaseElasticInOut::create(MoveBy::create(1.0f, Vec2(1.0f, 0.0f)), 0.6f);
    // The clone has to carry the period over; falling back to the default would give 0.3.
    EXPECT_FLOAT_EQ(elastic->clone()->getPeriod(), 0.6f);
}

TEST_F(EasingTest, EachEaseActionFeedsItsCurveToTheInnerAction) {
    for (const EaseCase& c : easeCases()) {
        for (double t : kSamples) {
            SCOPED_TRACE(c.name + " at t=" + std::to_string(t));
            // A new node for each sample keeps the start at x = 0, since MoveBy is relative to
            // where the node stands when the action starts.
            Node* node = Node::create();
            ActionEase* ease = c.make(MoveBy::create(2.0f, Vec2(1000.0f, 0.0f)));
            ASSERT_NE(ease, nullptr);
            EXPECT_FLOAT_EQ(ease->getDuration(), 2.0f);
            ease->startWithTarget(node);
            // update takes the fraction of the run, not seconds: with a duration of 2, t = 0.5
            // means half way.
            ease->update(static_cast<float>(t));
            // The distance of 1000 scales the curve up, so 2e-3 here is the same 2e-6 of curve
            // error as in the formula test.
            EXPECT_NEAR(node->getPositionX(), 1000.0 * c.formula(t), 2e-3);
        }
    }
}

TEST_F(EasingTest, EasedActionsEndExactlyOnTheirTargetWhenStepped) {
    for (const EaseCase& c : easeCases()) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        // Starting away from 0 makes the move interpolate over 247 units. A curve ending 1e-6
        // short of 1 would leave the node about 0.00025 off and fail the exact comparison below.
        node->setPosition(Vec2(3.0f, 0.0f));
        scene()->addChild(node);
        node->runAction(c.make(MoveTo::create(0.5f, Vec2(250.0f, 0.0f))));
        advance(0.5f);
        EXPECT_EQ(node->getPositionX(), 250.0f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(EasingTest, ReverseTimeReversesTheCurve) {
    for (const EaseCase& c : easeCases()) {
        // Reversing a rate curve inverts the rate instead of mirroring the curve, so the formula
        // below does not hold for it. Rate in 0.5 becomes t^2, which is 0.0625 at t = 0.25, while
        // the mirrored curve would give about 0.134.
        if (c.curve == Ease::RateIn || c.curve == Ease::RateOut || c.curve == Ease::RateInOut)
            continue;
        SCOPED_TRACE(c.name);
        ActionEase* ease = c.make(MoveBy::create(1.0f, Vec2(10.0f, 0.0f)));
        ActionEase* reversed = ease->reverse();
        ASSERT_NE(reversed, nullptr);
        EXPECT_NE(dynamic_cast<MoveBy*>(reversed->getInnerAction()), nullptr);
        // Played backwards in time, f(t) becomes 1 - f(1 - t), which turns an in curve into its
        // out curve and maps an in-out curve to itself.
        for (double t : kSamples) EXPECT_NEAR(reversed->ease(static_cast<float>(t)), 1 - c.formula(1 - t), 2e-6);
    }
    EXPECT_NE(dynamic_cast<EaseSineOut*>(EaseSineIn::create(DelayTime::create(1.0f))->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseBackIn*>(EaseBackOut::create(DelayTime::create(1.0f))->reverse()), nullptr);
    // The rate curves keep their family: in takes 1 / rate.
    auto* rate = EaseIn::create(DelayTime::create(1.0f), 0.5f)->reverse();
    EXPECT_FLOAT_EQ(rate->getRate(), 2.0f);
}

TEST_F(EasingTest, EasingAnInstantOnlyGroupRunsItAtTheFirstStep) {
    Node* node = Node::create();
    scene()->addChild(node);
    int calls = 0;
    auto* group = Sequence::create({CallFunc::create([&] { ++calls; }), Place::create(Vec2(4.0f, 4.0f))});
    // With no duration there is no fraction of elapsed time to ease, which is the edge case tested
    // here.
    EXPECT_EQ(group->getDuration(), 0.0f);
    node->runAction(EaseBackOut::create(group));
    node->runAction(EaseIn::create(Spawn::create({Hide::create()}), 0.3f));
    step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(4.0f, 4.0f));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Repeated forever, an eased instant group still runs once per step.
    node->runAction(RepeatForever::create(EaseSineIn::create(Sequence::create({CallFunc::create([&] { ++calls; })}))));
    // One call from the first group plus one for each of the three frames makes 4.
    stepFrames(3);
    EXPECT_EQ(calls, 4);
}

TEST_F(EasingTest, BouncingOverASequenceRunsItsCallbackOnce) {
    Node* node = Node::create();
    int calls = 0;
    // Both moves last 0.5, so each takes half of the progress and the callback sits at exactly 0.5
    // between them.
    auto* ease = EaseBounceOut::create(
        Sequence::create({MoveBy::create(0.5f, Vec2(100.0f, 0.0f)), CallFunc::create([&] { ++calls; }),
                          MoveBy::create(0.5f, Vec2(0.0f, 100.0f))}));
    ease->startWithTarget(node);
    ease->update(0.2f);  // bounce 0.3025: in the first move
    // Progress 0.3025 is 60.5% of the first half, so x is 60.5.
    EXPECT_NEAR(node->getPositionX(), 100.0 * bounceOut(0.2) / 0.5, 1e-3);
    EXPECT_EQ(calls, 0);
    ease->update(1.0f / 2.75f);  // the curve reaches 1: the whole sequence
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getPositionY(), 100.0f, 1e-3);
    ease->update(0.55f);  // back to 0.75: half way through the second move
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3);
    // The second move is at (0.75 - 0.5) / 0.5 of its way, so y falls back from 100 to about 50
    // while x keeps the finished first move.
    EXPECT_NEAR(node->getPositionY(), 100.0 * (bounceOut(0.55) - 0.5) / 0.5, 1e-2);
    ease->update(1.0f);
    // The dip to 0.75 stayed above the callback's place at 0.5, so returning to 1 does not cross
    // it again.
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 100.0f, 1e-3);
}

TEST_F(EasingTest, BackOutOvershootsPastTheEndOfASpawn) {
    Node* node = Node::create();
    auto* ease = EaseBackOut::create(Spawn::create({MoveTo::create(1.0f, Vec2(100.0f, 0.0f)), FadeOut::create(0.5f)}));
    ease->startWithTarget(node);
    ease->update(0.6f);
    // The curve gives 1 - 0.1729 + 0.2723, about 1.099, so the move is carried on beyond its
    // target to x = 109.9.
    EXPECT_NEAR(node->getPositionX(), 100.0 * (1 + (kBack + 1) * std::pow(-0.4, 3) + kBack * 0.16), 1e-3);
    EXPECT_GT(node->getPositionX(), 100.0f);
    // The fade fills only the first half of the spawn and is long finished; it has to hold at 0
    // rather than be carried on below it like the position.
    EXPECT_EQ(node->getOpacity(), 0);
    ease->update(1.0f);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

}  // namespace
