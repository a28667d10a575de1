#pragma once

#include "engine/events/Event.h"

#include <string>

namespace engine {

/// A named event with an opaque payload. The payload belongs to whoever dispatched the event and is
/// valid only during the dispatch: do not keep the pointer.
class EventCustom : public Event {
public:
    EventCustom(std::string eventName, void* userData)
        : Event(Type::Custom), m_eventName(std::move(eventName)), m_userData(userData) {}

    [[nodiscard]] const std::string& getEventName() const { return m_eventName; }
    [[nodiscard]] void* getUserData() const { return m_userData; }

private:
    std::string m_eventName;
    void* m_userData = nullptr;  // borrowed for the dispatch
};

}  // namespace engine
