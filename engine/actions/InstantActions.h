#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

#include <functional>

namespace engine {

/// Puts the target at a position, or only sets its x and keeps its y.
class Place : public ActionInstant {
public:
    /// Returns an autoreleased action.
    static Place* create(const Vec2& position);
    /// Sets x only; y stays whatever it is when the action takes effect. Autoreleased.
    static Place* createWithX(float x);

    [[nodiscard]] Place* clone() const override;
    [[nodiscard]] Place* reverse() const override { return clone(); }
    void update(float t) override;

protected:
    Place() = default;
    bool initWithPosition(const Vec2& position, bool keepY);

    Vec2 m_position;
    bool m_keepY = false;
};

/// Calls a function once. The function is copied in; clones copy it again.
class CallFunc : public ActionInstant {
public:
    /// Returns an autoreleased action; an empty function makes an action that does nothing.
    static CallFunc* create(std::function<void()> function);

    [[nodiscard]] CallFunc* clone() const override;
    [[nodiscard]] CallFunc* reverse() const override { return clone(); }
    /// The function may stop actions (its own included), remove its target or change the scene.
    void update(float t) override;

protected:
    CallFunc() = default;
    bool initWithFunction(std::function<void()> function);

    std::function<void()> m_function;
};

/// Removes the target from its parent, with cleanup of its actions and timers.
class RemoveSelf : public ActionInstant {
public:
    /// Returns an autoreleased action.
    static RemoveSelf* create();

    [[nodiscard]] RemoveSelf* clone() const override;
    [[nodiscard]] RemoveSelf* reverse() const override { return clone(); }
    void update(float t) override;

protected:
    RemoveSelf() = default;
};

/// Makes the target visible.
class Show : public ActionInstant {
public:
    /// Returns an autoreleased action.
    static Show* create();

    [[nodiscard]] Show* clone() const override;
    [[nodiscard]] ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Show() = default;
};

/// Makes the target invisible.
class Hide : public ActionInstant {
public:
    /// Returns an autoreleased action.
    static Hide* create();

    [[nodiscard]] Hide* clone() const override;
    [[nodiscard]] ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

}  // namespace engine
