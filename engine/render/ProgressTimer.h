#pragma once

#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

/// Shows part of a sprite by a percentage: a radial sweep (the default) or a bar growing from the
/// midpoint along the change rate. The sprite is held outside the child list and draws in its own colour
/// and opacity: a fade of the timer reaches it only when passed on (subclasses do that).
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    /// Returns an autoreleased timer around the sprite, or nullptr when the sprite is null.
    static ProgressTimer* create(Sprite* sprite);

    [[nodiscard]] Sprite* getSprite() const { return m_sprite.get(); }
    void setSprite(Sprite* sprite);
    void setType(Type type) { m_type = type; }
    [[nodiscard]] Type getType() const { return m_type; }
    /// Clamped to 0..100.
    void setPercentage(float percentage);
    [[nodiscard]] float getPercentage() const { return m_percentage; }
    void setMidpoint(const Vec2& midpoint);
    [[nodiscard]] const Vec2& getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(const Vec2& rate);
    [[nodiscard]] const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    void setReverseDirection(bool reverse) { m_reverseDirection = reverse; }
    [[nodiscard]] bool isReverseDirection() const { return m_reverseDirection; }

    /// Bar type: the shown part of the sprite's box, in node space.
    [[nodiscard]] Rect getBarRect() const;

    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    ProgressTimer() = default;
    virtual bool initWithSprite(Sprite* sprite);

private:
    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Radial;
    float m_percentage = 0.0f;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1.0f, 1.0f};
    bool m_reverseDirection = false;
};

/// Moves a progress timer's percentage from its value at start to a target.
class ProgressTo : public ActionInterval {
public:
    /// Returns an autoreleased action.
    static ProgressTo* create(float duration, float percentage);

    [[nodiscard]] ProgressTo* clone() const override;
    [[nodiscard]] ProgressTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo() = default;

private:
    float m_to = 0.0f;
    float m_from = 0.0f;
};

/// Moves a progress timer's percentage from one value to another.
class ProgressFromTo : public ActionInterval {
public:
    /// Returns an autoreleased action.
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

    [[nodiscard]] ProgressFromTo* clone() const override;
    [[nodiscard]] ProgressFromTo* reverse() const override;
    void update(float t) override;

protected:
    ProgressFromTo() = default;

private:
    float m_from = 0.0f;
    float m_to = 0.0f;
};

}  // namespace engine
