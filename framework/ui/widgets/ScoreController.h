#pragma once

#include "engine/scene/Node.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Label;
}

namespace zorvan {

/// Counts the number of its parent text label up or down to a target over a short eased animation, in
/// the per-frame update. Without a label parent it animates the value and shows nothing.
class ScoreController : public engine::Node {
public:
    /// Maps progress 0..1 to eased progress; must be callable.
    using Easing = std::function<float(float)>;

    /// A controller made as a child of the label (`zorvan::make`); the caller does not own it.
    static ScoreController* create(engine::Label* label);

    ScoreController() = default;
    bool init() override;

    /// Shows the value at once, no animation.
    void setScore(int value);
    /// Each starts an animation towards the new target and returns its duration in seconds: a change of
    /// 1/60 s per unit, kept within 0.2..0.6 s. A target that the shown value already reached in the
    /// given direction is shown at once and gives 0.
    float increaseTo(int target, Easing easing);
    float decreaseTo(int target, Easing easing);
    /// 0 and nothing started when the target is the shown value; otherwise the direction follows it.
    float updateScoreTo(int target, Easing easing);
    float increaseBy(int amount, Easing easing);
    float decreaseBy(int amount, Easing easing);
    /// 0 does nothing; a positive delta counts up, a negative one down by its size.
    float updateScoreBy(int delta, Easing easing);
    float startAnimation(Easing easing);

    /// Shown >= target when increasing, shown <= target when decreasing.
    [[nodiscard]] bool isScoreReached() const;
    /// Writes the shown value into the label (scaled down to the maximum width when one is set).
    void updateLabelText();

    [[nodiscard]] int getCurrentScore() const { return m_currentScore; }
    [[nodiscard]] int getTargetScore() const { return m_targetScore; }
    [[nodiscard]] engine::Label* getLabel() const { return m_label; }
    void setOnChange(std::function<void(int)> callback) { m_onChange = std::move(callback); }

    void onEnter() override;
    void update(float dt) override;

private:
    /// Sets the shown value and tells the callback and the label.
    void show(int value);

    int m_startScore = 0;
    int m_targetScore = 0;
    int m_currentScore = 0;
    bool m_increasing = true;
    float m_elapsed = 0.0f;
    float m_duration = 0.8f;
    float m_durationFactor = 1.0f;
    float m_minDuration = 0.2f;
    float m_maxDuration = 0.6f;
    float m_maxWidth = 0.0f;
    std::string m_format;
    engine::Label* m_label = nullptr;  // our parent while we are on the stage
    Easing m_easing;
    std::function<void(int)> m_onChange;
};

}  // namespace zorvan
