#pragma once

#include "engine/events/EventListener.h"

#include <functional>
#include <string>

namespace engine {

class EventCustom;

/// Receives the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    /// Returns an autoreleased listener; the caller does not own it.
    static EventListenerCustom* create(const std::string& eventName, Callback callback);

    [[nodiscard]] const std::string& getEventName() const { return m_eventName; }

private:
    friend class EventDispatcher;

    EventListenerCustom(std::string eventName, Callback callback)
        : EventListener(Type::Custom), m_eventName(std::move(eventName)), m_callback(std::move(callback)) {}

    std::string m_eventName;
    Callback m_callback;
};

}  // namespace engine
