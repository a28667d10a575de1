#include "engine/events/EventDispatcher.h"

// Placeholder until the dispatcher lands; keeps the engine linking.
namespace engine {

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener*, Node*) {}
void EventDispatcher::addEventListenerWithFixedPriority(EventListener*, int) {}
void EventDispatcher::removeEventListener(EventListener*) {}
void EventDispatcher::removeEventListenersForTarget(Node*, bool) {}
void EventDispatcher::removeCustomEventListeners(const std::string&) {}
void EventDispatcher::removeAllEventListeners() {}
void EventDispatcher::pauseEventListenersForTarget(Node*, bool) {}
void EventDispatcher::resumeEventListenersForTarget(Node*, bool) {}
void EventDispatcher::dispatchCustomEvent(const std::string&, void*) {}
void EventDispatcher::injectTouchBegan(int, const Vec2&) {}
void EventDispatcher::injectTouchMoved(int, const Vec2&) {}
void EventDispatcher::injectTouchEnded(int, const Vec2&) {}
void EventDispatcher::injectTouchCancelled(int, const Vec2&) {}
void EventDispatcher::injectKeyPressed(KeyCode) {}
void EventDispatcher::injectKeyReleased(KeyCode) {}

}  // namespace engine
