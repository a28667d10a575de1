#pragma once

#include "engine/scene/Node.h"

#include <functional>

/// One coin flying from a point to the coin counter, credited when it lands (or at once when the
/// animation leaves the stage before that), with a rising "+ 1". The node removes itself 1.2 s after the
/// landing; the caller keeps nothing.
class GiftCoinAnimation : public engine::Node {
public:
    static constexpr int kLocalZOrder = 500;
    /// Seconds of flight per point of distance.
    static constexpr float kSecondsPerPoint = 0.0015f;

    /// The animation on the running scene (the incoming scene during a transition), from the screen point
    /// (fromX, fromY). Without a scene the coin is credited at once and nothing is shown (nullptr).
    static GiftCoinAnimation* show(float fromX, float fromY);

    GiftCoinAnimation() = default;
    bool init(float fromX, float fromY);

private:
    void land(const engine::Vec2& target);

    std::function<void()> m_credit;  // pays once (see creditOnce)
};
