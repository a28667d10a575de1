#pragma once

namespace engine {

/// What the dispatcher hands to every listener callback. Valid only for the length of the callback.
class Event {
public:
    enum class Type { Touch, Keyboard, Custom };

    explicit Event(Type type) : m_type(type) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event() = default;

    [[nodiscard]] Type getType() const { return m_type; }
    /// Listeners after the current one do not receive this event.
    void stopPropagation() { m_stopped = true; }
    [[nodiscard]] bool isStopped() const { return m_stopped; }

private:
    Type m_type = Type::Custom;
    bool m_stopped = false;
};

}  // namespace engine
