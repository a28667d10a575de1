/*
 * Computes easing curves and runs interval actions through them. easeValue() pins the two ends,
 * fills in a missing rate or period and leaves the formula to curveValue(). ActionEase takes its
 * length from the inner action, starts and stops it on the same target, and turns each progress
 * value into an eased one before passing it on. The templates fix the curve at compile time, while
 * reverse() of the curves without a parameter needs makeCurve() to get from a run-time value back
 * to a type. The explicit instantiations at the end produce the code that users of the header link
 * against.
 */
#include "engine/actions/Easing.h"

#include "engine/actions/Repeat.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
// About 2.595. The in-out formula halves its result, so it needs the larger constant to dip as far
// as the plain curve: both reach about 0.1 below 0 and 0.1 above 1.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

// Four parabolas of the same steepness that meet at height 1, with their low points at 0, 0.75,
// 0.9375 and 0.984375. For t = 0.5 the second arc applies: t becomes -0.125 / 2.75, the square
// term gives 0.015625 and the result is 0.765625.
float bounceTime(float t) {
    if (t < 1.0f / 2.75f)
        return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    // The last arc also takes every t above 1, and at t = 1 it gives 0.015625 + 0.984375 = 1.
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

/// A nested easing can hand a curve t outside [0, 1]; keep roots and powers real.
float safeSqrt(float x) {
    // With t = 1.2, CircIn has 1 - 1.44 = -0.44 under the root. Raised to 0, it makes the curve
    // hold at 1 instead of returning NaN.
    return std::sqrt(std::max(x, 0.0f));
}

// std::pow() gives NaN for a negative base with a fractional exponent, so the power is taken of
// the magnitude and the sign is put back: signedPow(-0.25, 0.5) is -0.5.
float signedPow(float t, float p) {
    return std::copysign(std::pow(std::fabs(t), p), t);
}

// The bare formulas. Only the rate and elastic cases read p, and they divide by it or use it as an
// exponent, so easeValue() must have made it positive first. Values of t outside [0, 1] are
// accepted and extend the curve.
float curveValue(Ease curve, float t, float p) {
    switch (curve) {
        case Ease::RateIn:
            return signedPow(t, p);
        case Ease::RateOut:
            return signedPow(t, 1.0f / p);
        case Ease::RateInOut:
            // The in-out cases double t so that each half spans one unit, then scale each half to
            // 0.5. With p = 2 and t = 0.75, t becomes 1.5 and the result is 1 - 0.5 * 0.5^2 =
            // 0.875.
            t *= 2.0f;
            if (t < 1.0f)
                return 0.5f * signedPow(t, p);
            return 1.0f - 0.5f * signedPow(2.0f - t, p);
        case Ease::SineIn:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::SineOut:
            return std::sin(t * kPi / 2.0f);
        case Ease::SineInOut:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::QuadIn:
            return t * t;
        case Ease::QuadOut:
            return -t * (t - 2.0f);
        case Ease::QuadInOut:
            t *= 2.0f;
            if (t < 1.0f)
                return 0.5f * t * t;
            // Moves the second half back to start at 0, where the parabola continues from 0.5. For
            // an original t of 0.75 this leaves 0.5, and the result is -0.5 * (0.5 * -1.5 - 1) =
            // 0.875.
            t -= 1.0f;
            return -0.5f * (t * (t - 2.0f) - 1.0f);
        case Ease::CubicIn:
            return t * t * t;
        case Ease::CubicOut:
            t -= 1.0f;
            return t * t * t + 1.0f;
        case Ease::CubicInOut:
            t *= 2.0f;
            if (t < 1.0f)
                return 0.5f * t * t * t;
            // The doubled t ends at 2, so subtracting 2 makes the cube vanish at the end. An
            // original 0.75 gives -0.5 here and 0.5 * (-0.125 + 2) = 0.9375.
            t -= 2.0f;
            return 0.5f * (t * t * t + 2.0f);
        case Ease::QuartIn:
            return t * t * t * t;
        case Ease::QuartOut:
            t -= 1.0f;
            // An even power loses the sign of the shifted t, so it is subtracted from 1; the cubic
            // and quintic versions keep the sign and add 1 instead.
            return 1.0f - t * t * t * t;
        case Ease::QuartInOut:
            t *= 2.0f;
            if (t < 1.0f)
                return 0.5f * t * t * t * t;
            t -= 2.0f;
            return 1.0f - 0.5f * t * t * t * t;
        case Ease::QuintIn:
            return t * t * t * t * t;
        case Ease::QuintOut:
            t -= 1.0f;
            return t * t * t * t * t + 1.0f;
        case Ease::QuintInOut:
            t *= 2.0f;
            if (t < 1.0f)
                return 0.5f * t * t * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t * t * t + 2.0f);
        case Ease::ExpoIn:
            // At t = 0 this would be 2^-10, about 0.001, and not 0. The pinned ends in easeValue()
            // cover that gap.
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::ExpoOut:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::ExpoInOut:
            if (t < 0.5f)
                return 0.5f * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f));
            return 1.0f - 0.5f * std::pow(2.0f, -10.0f * (2.0f * t - 1.0f));
        case Ease::CircIn:
            return 1.0f - safeSqrt(1.0f - t * t);
        case Ease::CircOut:
            t -= 1.0f;
            return safeSqrt(1.0f - t * t);
        case Ease::CircInOut:
            t *= 2.0f;
            if (t < 1.0f)
                return -0.5f * (safeSqrt(1.0f - t * t) - 1.0f);
            t -= 2.0f;
            return 0.5f * (safeSqrt(1.0f - t * t) + 1.0f);
        case Ease::BackIn:
            // Negative until t passes about 0.63, with its lowest value of about -0.1 near t =
            // 0.42.
            return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case Ease::BackOut:
            t -= 1.0f;
            return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
        case Ease::BackInOut:
            t *= 2.0f;
            if (t < 1.0f)
                return 0.5f * t * t * ((kBackInOutOvershoot + 1.0f) * t - kBackInOutOvershoot);
            t -= 2.0f;
            return 0.5f * (t * t * ((kBackInOutOvershoot + 1.0f) * t + kBackInOutOvershoot) + 2.0f);
        case Ease::BounceIn:
            // The out curve turned around in both time and value, so the small bounces come first
            // and the large one last.
            return 1.0f - bounceTime(1.0f - t);
        case Ease::BounceOut:
            return bounceTime(t);
        case Ease::BounceInOut:
            if (t < 0.5f)
                return 0.5f * (1.0f - bounceTime(1.0f - 2.0f * t));
            return 0.5f * bounceTime(2.0f * t - 1.0f) + 0.5f;
        case Ease::ElasticIn: {
            // A quarter period of shift puts the sine at -1 when the shifted t is 0. Negated, that
            // makes the curve arrive at exactly the full value at t = 1.
            const float s = p / 4.0f;
            t -= 1.0f;
            return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / p);
        }
        case Ease::ElasticOut: {
            const float s = p / 4.0f;
            // At t = 0 the sine is -1 at full strength, which cancels the added 1; after that the
            // swing around 1 shrinks by half for every 0.1 of t.
            return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / p) + 1.0f;
        }
        case Ease::ElasticInOut: {
            const float s = p / 4.0f;
            // Maps t to [-1, 1] with the middle at 0. Both branches give 0.5 there, so the growing
            // and the fading swing join without a jump.
            t = 2.0f * t - 1.0f;
            if (t < 0.0f)
                return -0.5f * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / p);
            return 0.5f * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / p) + 1.0f;
        }
    }
    // Reached only by a value that is not one of the enumerators, which then runs linearly.
    // Leaving out a default case lets the compiler warn about a curve that has no formula.
    return t;
}

}  // namespace

// Only an exact 0 or 1 is pinned. A t beyond the ends, such as one coming from a back curve around
// this one, still goes through the formula.
float easeValue(Ease curve, float t, float parameter) {
    // Every curve starts at 0 and ends at 1; pin the ends so that rounding never leaves the target
    // a hair short (expo and elastic only approach them).
    if (t == 0.0f)
        return 0.0f;
    if (t == 1.0f)
        return 1.0f;
    bool elastic = curve == Ease::ElasticIn || curve == Ease::ElasticOut || curve == Ease::ElasticInOut;
    bool rate = curve == Ease::RateIn || curve == Ease::RateOut || curve == Ease::RateInOut;
    // Written as a negated comparison so that NaN is replaced as well as zero and negative values.
    // This has to happen before curveValue() divides by the period or the rate.
    if (elastic && !(parameter > 0.0f))
        parameter = kDefaultElasticPeriod;
    if (rate && !(parameter > 0.0f))
        parameter = kDefaultEaseRate;
    return curveValue(curve, t, parameter);
}

// For a curve f, the partner is 1 - f(1 - t): QuadIn gives 0.25 at the middle and QuadOut 0.75.
// Rate curves return themselves, and EaseRateAction::reverse() does not come through here but
// changes the rate.
Ease reversedEase(Ease curve) {
    switch (curve) {
        case Ease::RateIn:
            return Ease::RateIn;
        case Ease::RateOut:
            return Ease::RateOut;
        case Ease::SineIn:
            return Ease::SineOut;
        case Ease::SineOut:
            return Ease::SineIn;
        case Ease::QuadIn:
            return Ease::QuadOut;
        case Ease::QuadOut:
            return Ease::QuadIn;
        case Ease::CubicIn:
            return Ease::CubicOut;
        case Ease::CubicOut:
            return Ease::CubicIn;
        case Ease::QuartIn:
            return Ease::QuartOut;
        case Ease::QuartOut:
            return Ease::QuartIn;
        case Ease::QuintIn:
            return Ease::QuintOut;
        case Ease::QuintOut:
            return Ease::QuintIn;
        case Ease::ExpoIn:
            return Ease::ExpoOut;
        case Ease::ExpoOut:
            return Ease::ExpoIn;
        case Ease::CircIn:
            return Ease::CircOut;
        case Ease::CircOut:
            return Ease::CircIn;
        case Ease::BackIn:
            return Ease::BackOut;
        case Ease::BackOut:
            return Ease::BackIn;
        case Ease::BounceIn:
            return Ease::BounceOut;
        case Ease::BounceOut:
            return Ease::BounceIn;
        case Ease::ElasticIn:
            return Ease::ElasticOut;
        case Ease::ElasticOut:
            return Ease::ElasticIn;
        default:
            return curve;  // in-out curves are symmetric in time
    }
}

// ---------------------------------------------------------------- ActionEase

bool ActionEase::initWithAction(ActionInterval* action) {
    // Must come first, because the lines below read from the action.
    ENGINE_CHECK(action, "Action", "an easing needs an action", false);
    // Eased progress runs from 0 to 1 over a known length, which an endless repeat cannot offer.
    ENGINE_CHECK(!dynamic_cast<RepeatForever*>(action), "Action", "an easing cannot wrap a never-ending action", false);
    m_inner = action;
    // The length is copied once, here. This class does not pick up a later change to the inner
    // action's duration.
    m_duration = action->getExactDuration();
    m_elapsed = 0.0;
    m_firstTick = true;
    return true;
}

// The inner action is started on the same target, so that it can record its own starting state,
// such as a move's start position, before the first update() reaches it.
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

// The inner action is driven by progress alone and its own clock is not stepped. The eased value
// may leave [0, 1]: BackIn near t = 0.42 gives about -0.1, which takes a MoveBy of 100 units to
// -10.
void ActionEase::update(float t) {
    m_inner->update(ease(t));
}

// Time running out is not enough: an inner action that asks for another step keeps the easing
// going as well.
bool ActionEase::isDone() const {
    return ActionInterval::isDone() && !m_inner->needsAnotherStep();
}

// Passed on so that the request also gets through several easings wrapped around each other.
bool ActionEase::needsAnotherStep() const {
    return m_inner->needsAnotherStep();
}

// ---------------------------------------------------------------- the easing templates

namespace {

/// The instantiated curve action for a curve known only at run time.
ActionEase* makeCurve(Ease curve, ActionInterval* inner) {
    // Each curve instantiated as EaseCurveAction needs a case here, or reversing into it returns
    // nullptr. The result is also nullptr when create() refuses the inner action.
    switch (curve) {
        case Ease::SineIn:
            return EaseSineIn::create(inner);
        case Ease::SineOut:
            return EaseSineOut::create(inner);
        case Ease::SineInOut:
            return EaseSineInOut::create(inner);
        case Ease::QuadIn:
            return EaseQuadraticIn::create(inner);
        case Ease::QuadOut:
            return EaseQuadraticOut::create(inner);
        case Ease::QuadInOut:
            return EaseQuadraticInOut::create(inner);
        case Ease::CubicIn:
            return EaseCubicIn::create(inner);
        case Ease::CubicOut:
            return EaseCubicOut::create(inner);
        case Ease::CubicInOut:
            return EaseCubicInOut::create(inner);
        case Ease::QuartIn:
            return EaseQuarticIn::create(inner);
        case Ease::QuartOut:
            return EaseQuarticOut::create(inner);
        case Ease::QuartInOut:
            return EaseQuarticInOut::create(inner);
        case Ease::QuintIn:
            return EaseQuinticIn::create(inner);
        case Ease::QuintOut:
            return EaseQuinticOut::create(inner);
        case Ease::QuintInOut:
            return EaseQuinticInOut::create(inner);
        case Ease::ExpoIn:
            return EaseExponentialIn::create(inner);
        case Ease::ExpoOut:
            return EaseExponentialOut::create(inner);
        case Ease::ExpoInOut:
            return EaseExponentialInOut::create(inner);
        case Ease::CircIn:
            return EaseCircularIn::create(inner);
        case Ease::CircOut:
            return EaseCircularOut::create(inner);
        case Ease::CircInOut:
            return EaseCircularInOut::create(inner);
        case Ease::BackIn:
            return EaseBackIn::create(inner);
        case Ease::BackOut:
            return EaseBackOut::create(inner);
        case Ease::BackInOut:
            return EaseBackInOut::create(inner);
        case Ease::BounceIn:
            return EaseBounceIn::create(inner);
        case Ease::BounceOut:
            return EaseBounceOut::create(inner);
        case Ease::BounceInOut:
            return EaseBounceInOut::create(inner);
        default:
            return nullptr;  // rate and elastic curves carry a parameter
    }
}

}  // namespace

template <Ease kCurve>
EaseCurveAction<kCurve>* EaseCurveAction<kCurve>::create(ActionInterval* action) {
    auto* ease = new EaseCurveAction();
    return finishCreate(ease, ease->initWithAction(action));
}

// The inner action is cloned and not shared, since it holds per-run state such as its target and
// start position.
template <Ease kCurve>
EaseCurveAction<kCurve>* EaseCurveAction<kCurve>::clone() const {
    return create(m_inner->clone());
}

// EaseSineIn around a MoveBy of (100, 0) becomes EaseSineOut around a MoveBy of (-100, 0), which
// retraces the motion with the same timing.
template <Ease kCurve>
ActionEase* EaseCurveAction<kCurve>::reverse() const {
    return makeCurve(reversedEase(kCurve), m_inner->reverse());
}

// The rate is stored unchecked. Zero or a negative rate stays readable through getRate(), while
// easeValue() uses the default in its place.
template <Ease kCurve>
EaseRateAction<kCurve>* EaseRateAction<kCurve>::create(ActionInterval* action, float rate) {
    auto* ease = new EaseRateAction();
    ease->m_rate = rate;
    return finishCreate(ease, ease->initWithAction(action));
}

template <Ease kCurve>
EaseRateAction<kCurve>* EaseRateAction<kCurve>::clone() const {
    return create(m_inner->clone(), m_rate);
}

template <Ease kCurve>
EaseRateAction<kCurve>* EaseRateAction<kCurve>::reverse() const {
    const bool inOut = kCurve == Ease::RateInOut;
    // A rate of 2 becomes 0.5. A rate of 0 is kept to avoid dividing by zero, and it still means
    // the default when the curve is evaluated.
    return create(m_inner->reverse(), inOut || m_rate == 0.0f ? m_rate : 1.0f / m_rate);
}

// Like the rate, the period is not checked here; easeValue() replaces one that is not positive.
template <Ease kCurve>
EaseElasticAction<kCurve>* EaseElasticAction<kCurve>::create(ActionInterval* action, float period) {
    auto* ease = new EaseElasticAction();
    ease->m_period = period;
    return finishCreate(ease, ease->initWithAction(action));
}

template <Ease kCurve>
EaseElasticAction<kCurve>* EaseElasticAction<kCurve>::clone() const {
    return create(m_inner->clone(), m_period);
}

template <Ease kCurve>
ActionEase* EaseElasticAction<kCurve>::reverse() const {
    // Reversed once for all branches. The period carries over unchanged, because only the
    // direction of the curve differs.
    ActionInterval* inner = m_inner->reverse();
    switch (kCurve) {
        case Ease::ElasticIn:
            return EaseElasticOut::create(inner, m_period);
        case Ease::ElasticOut:
            return EaseElasticIn::create(inner, m_period);
        default:
            return EaseElasticInOut::create(inner, m_period);
    }
}

// The member templates are defined in this source file, so other files can link only to the curves
// listed here. A new curve needs a line here and a matching extern declaration in the header, plus
// a case in makeCurve() if it takes no parameter.
template class EaseRateAction<Ease::RateIn>;
template class EaseRateAction<Ease::RateOut>;
template class EaseRateAction<Ease::RateInOut>;
template class EaseCurveAction<Ease::SineIn>;
template class EaseCurveAction<Ease::SineOut>;
template class EaseCurveAction<Ease::SineInOut>;
template class EaseCurveAction<Ease::QuadIn>;
template class EaseCurveAction<Ease::QuadOut>;
template class EaseCurveAction<Ease::QuadInOut>;
template class EaseCurveAction<Ease::CubicIn>;
template class EaseCurveAction<Ease::CubicOut>;
template class EaseCurveAction<Ease::CubicInOut>;
template class EaseCurveAction<Ease::QuartIn>;
template class EaseCurveAction<Ease::QuartOut>;
template class EaseCurveAction<Ease::QuartInOut>;
template class EaseCurveAction<Ease::QuintIn>;
template class EaseCurveAction<Ease::QuintOut>;
template class EaseCurveAction<Ease::QuintInOut>;
template class EaseCurveAction<Ease::ExpoIn>;
template class EaseCurveAction<Ease::ExpoOut>;
template class EaseCurveAction<Ease::ExpoInOut>;
template class EaseCurveAction<Ease::CircIn>;
template class EaseCurveAction<Ease::CircOut>;
template class EaseCurveAction<Ease::CircInOut>;
template class EaseCurveAction<Ease::BackIn>;
template class EaseCurveAction<Ease::BackOut>;
template class EaseCurveAction<Ease::BackInOut>;
template class EaseCurveAction<Ease::BounceIn>;
template class EaseCurveAction<Ease::BounceOut>;
template class EaseCurveAction<Ease::BounceInOut>;
template class EaseElasticAction<Ease::ElasticIn>;
template class EaseElasticAction<Ease::ElasticOut>;
template class EaseElasticAction<Ease::ElasticInOut>;

}  // namespace engine
