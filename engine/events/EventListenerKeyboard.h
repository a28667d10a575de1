#pragma once

#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"

#include <functional>

namespace engine {

class Event;

/// Receives key presses and releases. Call stopPropagation() on the event to keep it from the
/// listeners below.
class EventListenerKeyboard : public EventListener {
public:
    using Callback = std::function<void(KeyCode, Event*)>;

    /// Returns an autoreleased listener; the caller does not own it.
    static EventListenerKeyboard* create();

    Callback onKeyPressed;
    Callback onKeyReleased;

protected:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace engine
