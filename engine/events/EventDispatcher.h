#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"
#include "engine/events/Touch.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class EventCustom;
class EventListenerCustom;
class Node;

/// Delivers touches, keys and custom events to listeners. One per director.
///
/// Order of service: fixed priorities below 0 (lowest first), then the scene-graph listeners, then fixed
/// priorities above 0. Scene-graph listeners follow the running
/// scene's current tree: higher global z first, then the reverse of drawing order, so children come
/// before their parent and, at equal local z, later-added siblings before earlier ones. Several
/// listeners on one node are served in registration order. Visibility plays no part. The order is found
/// again at a dispatch only when a listener was added or removed, the running scene changed, or a node
/// gained or lost a child or changed its local or global z since the last one (always during a transition).
///
/// Touches and keys are not dispatched while a transition scene runs; custom events are.
///
/// Changes during a dispatch: a listener added takes part from the next event; a removed, disabled
/// or paused listener is not called again; the node of the listener being called is retained until
/// its callback returns.
class EventDispatcher {
public:
    EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    /// Priority from the scene graph, computed at dispatch. Retains the listener until it is removed
    /// or the node is destroyed. The listener is paused while the node is not running.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Fixed priority, lower first; negative values come before every scene-graph listener, positive
    /// ones after (0 is reserved for the scene graph). Retains the listener until it is removed.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    /// Registers a callback for the custom events of that name at fixed priority 1. The returned
    /// listener is owned by the dispatcher; keep it only to remove it.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    /// Does nothing for a listener that is not registered.
    void removeEventListener(EventListener* listener);
    /// Only the node's own listeners unless recursive.
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    /// Called by the node as it leaves the stage or is paused; only its own listeners unless recursive.
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    /// Called by the node as it enters the stage or is resumed; only its own listeners unless recursive.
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

    /// Registered listeners (tests and diagnostics).
    [[nodiscard]] std::size_t getListenerCount() const { return m_listeners.size() - m_listenerGaps; }
    /// Fingers between began and ended.
    [[nodiscard]] std::size_t getActiveTouchCount() const { return m_touches.size(); }

private:
    // A listener as collected for one dispatch. The registration stamp tells whether it is still
    // the same registration when its turn comes.
    struct Collected {
        RefPtr<EventListener> listener;
        std::uint64_t registration = 0;
    };
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<Collected> claimers;
    };
    enum class TouchPhase { Moved, Ended, Cancelled };

    void registerListener(EventListener* listener);
    /// Unregisters the listeners (registered ones, each once) and then releases them in that order.
    void unregister(const std::vector<EventListener*>& removed);
    void removeWhere(const std::function<bool(const EventListener*)>& predicate);
    void setPausedForTarget(Node* node, bool recursive, bool paused);
    /// Every registered listener in the order of service (those of nodes outside the running scene left out),
    /// found again only when what it depends on changed.
    const std::vector<EventListener*>& serviceOrder();
    void computeServiceOrder(const Node* running);
    /// Listeners of that type (and custom name) in the order of service.
    [[nodiscard]] std::vector<Collected> collect(EventListener::Type type, const std::string* eventName);
    /// Keeps the claimers of a touch that are still registered as they claimed and still in the order of
    /// service, and sorts them into that order.
    void putInServiceOrder(std::vector<Collected>& claimers);
    [[nodiscard]] static bool isCallable(const Collected& entry);
    [[nodiscard]] static bool inputSuppressed();
    void dispatchTouchPhase(int id, const Vec2& point, TouchPhase phase);
    void dispatchKey(KeyCode code, bool pressed);

    // Retained, registration order. A removal leaves a null gap, closed once gaps make up half the list,
    // so removing one listener costs O(1) amortised however many there are.
    std::vector<EventListener*> m_listeners;
    std::size_t m_listenerGaps = 0;
    // Scene-graph listeners per node in registration order: what every node asks for as it enters, leaves
    // or dies, found without a walk over all the listeners.
    std::unordered_map<const Node*, std::vector<EventListener*>> m_listenersOfNode;
    std::map<int, ActiveTouch> m_touches;
    std::uint64_t m_nextRegistration = 1;

    // The cached order of service and what it was computed from.
    std::vector<EventListener*> m_order;  // weak: registered listeners
    std::uint64_t m_listenersStamp = 0;   // bumped at every registration and removal
    std::uint64_t m_orderListenersStamp = 0;
    std::uint64_t m_orderTreeStamp = 0;
    const Node* m_orderScene = nullptr;  // weak: compared, never followed
    bool m_orderValid = false;
};

}  // namespace engine
