#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

/// One finger on the screen. The dispatcher keeps one object per finger from began to ended (or
/// cancelled) and updates it in place, so a listener may retain it and read the current location
/// later. Locations are world coordinates with y up.
class Touch : public Ref {
public:
    [[nodiscard]] int getId() const { return m_id; }
    [[nodiscard]] const Vec2& getLocation() const { return m_location; }
    /// The location at the previous event of this finger (the start location at began).
    [[nodiscard]] const Vec2& getPreviousLocation() const { return m_previousLocation; }
    [[nodiscard]] const Vec2& getStartLocation() const { return m_startLocation; }
    /// Signed movement since the previous event of this finger.
    [[nodiscard]] Vec2 getDelta() const { return m_location - m_previousLocation; }

private:
    friend class EventDispatcher;

    Touch(int id, const Vec2& location)
        : m_id(id), m_location(location), m_previousLocation(location), m_startLocation(location) {}
    void moveTo(const Vec2& location) {
        m_previousLocation = m_location;
        m_location = location;
    }

    int m_id = 0;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
};

}  // namespace engine
