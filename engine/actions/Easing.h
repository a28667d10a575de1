#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {

/// The easing curves. Rate curves take a rate, elastic ones a period; the others take nothing.
enum class Ease {
    RateIn,     // t^rate
    RateOut,    // t^(1/rate)
    RateInOut,  // t^rate mirrored about the middle
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
};

/// The default rate of the rate curves and the default period of the elastic ones.
inline constexpr float kDefaultEaseRate = 0.3f;
inline constexpr float kDefaultElasticPeriod = 0.3f;

/// The curve at t in [0, 1]: 0 at 0 and 1 at 1 for every curve (back and elastic leave [0, 1]
/// in between). `parameter` is the rate or the period, ignored by the other curves.
[[nodiscard]] float easeValue(Ease curve, float t, float parameter = 0.0f);
/// The curve that plays `curve` backwards in time: in and out swap, in-out stays.
[[nodiscard]] Ease reversedEase(Ease curve);

/// Wraps an interval action and feeds it eased progress. Any interval qualifies, including a
/// Sequence or Spawn made only of instants (duration 0: it runs at the first step).
class ActionEase : public ActionInterval {
public:
    [[nodiscard]] ActionEase* clone() const override = 0;
    [[nodiscard]] ActionEase* reverse() const override = 0;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] bool needsAnotherStep() const override;

    [[nodiscard]] ActionInterval* getInnerAction() const { return m_inner.get(); }
    /// The eased progress for t.
    [[nodiscard]] virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
    /// Retains `action`; false for a null or never-ending one.
    bool initWithAction(ActionInterval* action);

    RefPtr<ActionInterval> m_inner;
};

/// An easing without parameter: sine, quadratic, cubic, quartic, quintic, exponential, circular,
/// back and bounce, in, out or in-out.
template <Ease kCurve>
class EaseCurveAction : public ActionEase {
public:
    /// Returns an autoreleased action, or nullptr for a null or never-ending action.
    static EaseCurveAction* create(ActionInterval* action);

    /// Clones the inner action too.
    [[nodiscard]] EaseCurveAction* clone() const override;
    /// The reversed inner action under the time-reversed curve (in and out swap).
    [[nodiscard]] ActionEase* reverse() const override;
    [[nodiscard]] float ease(float t) const override { return easeValue(kCurve, t); }

protected:
    EaseCurveAction() = default;
};

/// A rate easing: in is t^rate, out is t^(1/rate) (rate defaults to 0.3).
template <Ease kCurve>
class EaseRateAction : public ActionEase {
public:
    /// Returns an autoreleased action, or nullptr for a null or never-ending action.
    static EaseRateAction* create(ActionInterval* action, float rate = kDefaultEaseRate);

    [[nodiscard]] EaseRateAction* clone() const override;
    /// The reversed inner action; in and out take 1 / rate, in-out keeps it.
    [[nodiscard]] EaseRateAction* reverse() const override;
    [[nodiscard]] float ease(float t) const override { return easeValue(kCurve, t, m_rate); }

    [[nodiscard]] float getRate() const { return m_rate; }
    void setRate(float rate) { m_rate = rate; }

protected:
    EaseRateAction() = default;

    float m_rate = kDefaultEaseRate;
};

/// An elastic easing with a period (default 0.3).
template <Ease kCurve>
class EaseElasticAction : public ActionEase {
public:
    /// Returns an autoreleased action, or nullptr for a null or never-ending action.
    static EaseElasticAction* create(ActionInterval* action, float period = kDefaultElasticPeriod);

    [[nodiscard]] EaseElasticAction* clone() const override;
    [[nodiscard]] ActionEase* reverse() const override;
    [[nodiscard]] float ease(float t) const override { return easeValue(kCurve, t, m_period); }

    [[nodiscard]] float getPeriod() const { return m_period; }
    void setPeriod(float period) { m_period = period; }

protected:
    EaseElasticAction() = default;

    float m_period = kDefaultElasticPeriod;
};

using EaseIn = EaseRateAction<Ease::RateIn>;
using EaseOut = EaseRateAction<Ease::RateOut>;
using EaseInOut = EaseRateAction<Ease::RateInOut>;
using EaseSineIn = EaseCurveAction<Ease::SineIn>;
using EaseSineOut = EaseCurveAction<Ease::SineOut>;
using EaseSineInOut = EaseCurveAction<Ease::SineInOut>;
using EaseQuadraticIn = EaseCurveAction<Ease::QuadIn>;
using EaseQuadraticOut = EaseCurveAction<Ease::QuadOut>;
using EaseQuadraticInOut = EaseCurveAction<Ease::QuadInOut>;
using EaseCubicIn = EaseCurveAction<Ease::CubicIn>;
using EaseCubicOut = EaseCurveAction<Ease::CubicOut>;
using EaseCubicInOut = EaseCurveAction<Ease::CubicInOut>;
using EaseQuarticIn = EaseCurveAction<Ease::QuartIn>;
using EaseQuarticOut = EaseCurveAction<Ease::QuartOut>;
using EaseQuarticInOut = EaseCurveAction<Ease::QuartInOut>;
using EaseQuinticIn = EaseCurveAction<Ease::QuintIn>;
using EaseQuinticOut = EaseCurveAction<Ease::QuintOut>;
using EaseQuinticInOut = EaseCurveAction<Ease::QuintInOut>;
using EaseExponentialIn = EaseCurveAction<Ease::ExpoIn>;
using EaseExponentialOut = EaseCurveAction<Ease::ExpoOut>;
using EaseExponentialInOut = EaseCurveAction<Ease::ExpoInOut>;
using EaseCircularIn = EaseCurveAction<Ease::CircIn>;
using EaseCircularOut = EaseCurveAction<Ease::CircOut>;
using EaseCircularInOut = EaseCurveAction<Ease::CircInOut>;
using EaseBackIn = EaseCurveAction<Ease::BackIn>;
using EaseBackOut = EaseCurveAction<Ease::BackOut>;
using EaseBackInOut = EaseCurveAction<Ease::BackInOut>;
using EaseBounceIn = EaseCurveAction<Ease::BounceIn>;
using EaseBounceOut = EaseCurveAction<Ease::BounceOut>;
using EaseBounceInOut = EaseCurveAction<Ease::BounceInOut>;
using EaseElasticIn = EaseElasticAction<Ease::ElasticIn>;
using EaseElasticOut = EaseElasticAction<Ease::ElasticOut>;
using EaseElasticInOut = EaseElasticAction<Ease::ElasticInOut>;

// Defined for these curves only, in Easing.cpp.
extern template class EaseRateAction<Ease::RateIn>;
extern template class EaseRateAction<Ease::RateOut>;
extern template class EaseRateAction<Ease::RateInOut>;
extern template class EaseCurveAction<Ease::SineIn>;
extern template class EaseCurveAction<Ease::SineOut>;
extern template class EaseCurveAction<Ease::SineInOut>;
extern template class EaseCurveAction<Ease::QuadIn>;
extern template class EaseCurveAction<Ease::QuadOut>;
extern template class EaseCurveAction<Ease::QuadInOut>;
extern template class EaseCurveAction<Ease::CubicIn>;
extern template class EaseCurveAction<Ease::CubicOut>;
extern template class EaseCurveAction<Ease::CubicInOut>;
extern template class EaseCurveAction<Ease::QuartIn>;
extern template class EaseCurveAction<Ease::QuartOut>;
extern template class EaseCurveAction<Ease::QuartInOut>;
extern template class EaseCurveAction<Ease::QuintIn>;
extern template class EaseCurveAction<Ease::QuintOut>;
extern template class EaseCurveAction<Ease::QuintInOut>;
extern template class EaseCurveAction<Ease::ExpoIn>;
extern template class EaseCurveAction<Ease::ExpoOut>;
extern template class EaseCurveAction<Ease::ExpoInOut>;
extern template class EaseCurveAction<Ease::CircIn>;
extern template class EaseCurveAction<Ease::CircOut>;
extern template class EaseCurveAction<Ease::CircInOut>;
extern template class EaseCurveAction<Ease::BackIn>;
extern template class EaseCurveAction<Ease::BackOut>;
extern template class EaseCurveAction<Ease::BackInOut>;
extern template class EaseCurveAction<Ease::BounceIn>;
extern template class EaseCurveAction<Ease::BounceOut>;
extern template class EaseCurveAction<Ease::BounceInOut>;
extern template class EaseElasticAction<Ease::ElasticIn>;
extern template class EaseElasticAction<Ease::ElasticOut>;
extern template class EaseElasticAction<Ease::ElasticInOut>;

}  // namespace engine
