#pragma once

#include "engine/events/EventListener.h"

#include <functional>

namespace engine {

class Event;
class Touch;

/// Receives each finger on its own. onTouchBegan returns whether the listener claims the touch:
/// only a claimer receives that touch's moved, ended and cancelled calls. A listener without
/// onTouchBegan receives nothing.
class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using Callback = std::function<void(Touch*, Event*)>;

    /// Returns an autoreleased listener; the caller does not own it.
    static EventListenerTouchOneByOne* create();

    /// A claimed, swallowed touch reaches no listener below this one.
    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    [[nodiscard]] bool isSwallowTouches() const { return m_swallowTouches; }

    BeganCallback onTouchBegan;
    Callback onTouchMoved;
    Callback onTouchEnded;
    Callback onTouchCancelled;

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

private:
    bool m_swallowTouches = false;
};

}  // namespace engine
