#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

#include <cstdint>

namespace engine {

/// Scales to a factor fixed at creation, from the scale the target has when the action starts.
class ScaleTo : public ActionInterval {
public:
    /// Uniform scale. Returns an autoreleased action; a negative duration counts as 0.
    static ScaleTo* create(float duration, float scale);
    /// Per-axis scale. Autoreleased.
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    [[nodiscard]] ScaleTo* clone() const override;
    [[nodiscard]] ScaleTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    bool initWithDuration(float duration, float scaleX, float scaleY);

    float m_endScaleX = 1.0f;
    float m_endScaleY = 1.0f;
    float m_startScaleX = 1.0f;
    float m_startScaleY = 1.0f;
};

/// Multiplies the scale the target has when the action starts by a factor.
class ScaleBy : public ScaleTo {
public:
    /// Returns an autoreleased action; a negative duration counts as 0.
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    [[nodiscard]] ScaleBy* clone() const override;
    /// Divides by the factor; a zero factor cannot be undone, so that reverse is a clone.
    [[nodiscard]] ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;

    float m_factorX = 1.0f;
    float m_factorY = 1.0f;
};

/// Rotates by an angle in degrees (clockwise-positive) from the rotation at the start.
class RotateBy : public ActionInterval {
public:
    /// Returns an autoreleased action; a negative duration counts as 0.
    static RotateBy* create(float duration, float deltaAngle);

    [[nodiscard]] RotateBy* clone() const override;
    [[nodiscard]] RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;
    bool initWithDuration(float duration, float deltaAngle);

    float m_deltaAngle = 0.0f;
    float m_startAngle = 0.0f;
};

/// Rotates to an angle in degrees (clockwise-positive) the short way round, ending exactly on it.
class RotateTo : public ActionInterval {
public:
    /// Returns an autoreleased action; a negative duration counts as 0.
    static RotateTo* create(float duration, float angle);

    [[nodiscard]] RotateTo* clone() const override;
    [[nodiscard]] RotateTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;
    bool initWithDuration(float duration, float angle);

    float m_endAngle = 0.0f;
    float m_startAngle = 0.0f;
    float m_deltaAngle = 0.0f;
};

/// Fades from the opacity at the start to an 8-bit opacity.
class FadeTo : public ActionInterval {
public:
    /// Returns an autoreleased action; a negative duration counts as 0.
    static FadeTo* create(float duration, std::uint8_t opacity);

    [[nodiscard]] FadeTo* clone() const override;
    [[nodiscard]] FadeTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    bool initWithDuration(float duration, std::uint8_t opacity);

    std::uint8_t m_endOpacity = 255;
    std::uint8_t m_startOpacity = 255;
};

/// Fades to 255.
class FadeIn : public FadeTo {
public:
    /// Returns an autoreleased action; a negative duration counts as 0.
    static FadeIn* create(float duration);

    [[nodiscard]] FadeIn* clone() const override;
    [[nodiscard]] FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

/// Fades to 0.
class FadeOut : public FadeTo {
public:
    /// Returns an autoreleased action; a negative duration counts as 0.
    static FadeOut* create(float duration);

    [[nodiscard]] FadeOut* clone() const override;
    [[nodiscard]] FadeTo* reverse() const override;

protected:
    FadeOut() = default;
};

/// Tints from the colour at the start to an RGB colour.
class TintTo : public ActionInterval {
public:
    /// Returns an autoreleased action; a negative duration counts as 0.
    static TintTo* create(float duration, const Color3B& color);

    [[nodiscard]] TintTo* clone() const override;
    [[nodiscard]] TintTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;
    bool initWithDuration(float duration, const Color3B& color);

    Color3B m_endColor;
    Color3B m_startColor;
};

/// Animates the content size through the target's virtual setContentSize.
class ResizeTo : public ActionInterval {
public:
    /// Returns an autoreleased action; a negative duration counts as 0.
    static ResizeTo* create(float duration, const Size& size);

    [[nodiscard]] ResizeTo* clone() const override;
    [[nodiscard]] ResizeTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ResizeTo() = default;
    bool initWithDuration(float duration, const Size& size);

    Size m_endSize;
    Size m_startSize;
};

/// Waits.
class DelayTime : public ActionInterval {
public:
    /// Returns an autoreleased action; a negative duration counts as 0.
    static DelayTime* create(float duration);

    [[nodiscard]] DelayTime* clone() const override;
    [[nodiscard]] DelayTime* reverse() const override { return clone(); }
    void update(float t) override;

protected:
    DelayTime() = default;
};

}  // namespace engine
