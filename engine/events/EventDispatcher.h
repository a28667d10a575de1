#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <string>

namespace engine {

class EventListener;
class Node;

/// Key codes the game relies on.
enum class KeyCode : int {
    None = 0,
    Back = 6,       // also Escape on a desktop
    Backspace = 7,
};

/// Delivers touches, keys and custom events to listeners. One per director.
/// Touches and keys are not dispatched while a transition scene runs.
class EventDispatcher {
public:
    EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    /// Priority from the scene graph, computed at dispatch. Retains the listener.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Fixed priority (lower first; negative values come before every scene-graph listener).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    /// Only the node's own listeners unless recursive.
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    /// Synchronous: every listener of that name has run when this returns. userData lives for the call.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Input injection (the desktop host and tests). Points are world coordinates, y up.
    void injectTouchBegan(int id, const Vec2& point);
    void injectTouchMoved(int id, const Vec2& point);
    void injectTouchEnded(int id, const Vec2& point);
    void injectTouchCancelled(int id, const Vec2& point);
    void injectKeyPressed(KeyCode code);
    void injectKeyReleased(KeyCode code);
};

}  // namespace engine
