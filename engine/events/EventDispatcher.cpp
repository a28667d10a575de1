#include "engine/events/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionScene.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {

// Numbers the nodes that carry listeners in drawing order: negative-z children, the node itself,
// then the other children, each list stably sorted by local z. A transition draws its own
// children and then its two scenes, so their listeners are numbered the same way.
void numberInDrawingOrder(Node* node, const std::unordered_set<const Node*>& wanted,
                          std::unordered_map<const Node*, std::size_t>& order, std::size_t& counter) {
    const std::vector<Node*> sorted = node->getSortedChildren();
    std::size_t i = 0;
    for (; i < sorted.size() && sorted[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawingOrder(sorted[i], wanted, order, counter);
    }
    if (wanted.count(node))
        order[node] = counter;
    ++counter;
    for (; i < sorted.size(); ++i) numberInDrawingOrder(sorted[i], wanted, order, counter);

    if (auto* transition = dynamic_cast<TransitionScene*>(node)) {
        Scene* bottom = transition->isInSceneOnTop() ? transition->getOutScene() : transition->getInScene();
        Scene* top = transition->isInSceneOnTop() ? transition->getInScene() : transition->getOutScene();
        if (bottom)
            numberInDrawingOrder(bottom, wanted, order, counter);
        if (top)
            numberInDrawingOrder(top, wanted, order, counter);
    }
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    m_touches.clear();
    removeAllEventListeners();
}

// ---------------------------------------------------------------- registration

void EventDispatcher::registerListener(EventListener* listener) {
    listener->retain();
    listener->m_registration = m_nextRegistration++;
    m_listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    ENGINE_CHECK(listener, "EventDispatcher", "addEventListenerWithSceneGraphPriority: listener is null");
    ENGINE_CHECK(node, "EventDispatcher", "addEventListenerWithSceneGraphPriority: node is null");
    ENGINE_CHECK(!listener->isRegistered(), "EventDispatcher", "addEventListener: listener is already registered");
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    const Director* director = Director::current();
    listener->m_paused = !node->isRunning() || (director && director->getScheduler()->isTargetPaused(node));
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    ENGINE_CHECK(listener, "EventDispatcher", "addEventListenerWithFixedPriority: listener is null");
    ENGINE_CHECK(priority != 0, "EventDispatcher",
                 "addEventListenerWithFixedPriority: priority 0 is reserved for scene-graph listeners");
    ENGINE_CHECK(!listener->isRegistered(), "EventDispatcher", "addEventListener: listener is already registered");
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    listener->m_paused = false;
    registerListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeWhere(const std::function<bool(const EventListener*)>& predicate) {
    std::vector<EventListener*> removed;
    std::vector<EventListener*> kept;
    for (EventListener* listener : m_listeners) (predicate(listener) ? removed : kept).push_back(listener);
    if (removed.empty())
        return;
    m_listeners.swap(kept);
    for (EventListener* listener : removed) {
        listener->m_registration = 0;
        listener->m_node = nullptr;
        listener->m_paused = false;
    }
    for (auto& [id, active] : m_touches) {
        std::erase_if(active.claimers, [](const Collected& claimer) {
            return claimer.listener->m_registration != claimer.registration;
        });
    }
    // Last, once our lists are consistent: a listener's destructor may free nodes, whose
    // destructors come back here to remove their own listeners.
    for (EventListener* listener : removed) listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered())
        return;
    removeWhere([listener](const EventListener* candidate) { return candidate == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node)
        return;
    if (!recursive) {
        removeWhere([node](const EventListener* listener) { return listener->m_node == node; });
        return;
    }
    removeWhere([node](const EventListener* listener) {
        for (const Node* n = listener->m_node; n; n = n->getParent()) {
            if (n == node)
                return true;
        }
        return false;
    });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    removeWhere([&eventName](const EventListener* listener) {
        return listener->m_type == EventListener::Type::Custom &&
               static_cast<const EventListenerCustom*>(listener)->getEventName() == eventName;
    });
}

void EventDispatcher::removeAllEventListeners() {
    removeWhere([](const EventListener*) { return true; });
}

void EventDispatcher::setPausedForTarget(Node* node, bool recursive, bool paused) {
    if (!node)
        return;
    for (EventListener* listener : m_listeners) {
        if (listener->m_node == node)
            listener->m_paused = paused;
    }
    if (recursive) {
        for (Node* child : node->getChildren()) setPausedForTarget(child, true, paused);
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, false);
}

// ---------------------------------------------------------------- order of service

std::vector<EventDispatcher::Collected> EventDispatcher::collect(EventListener::Type type,
                                                                 const std::string* eventName) const {
    std::vector<EventListener*> before;
    std::vector<EventListener*> after;
    std::vector<EventListener*> attached;
    std::unordered_set<const Node*> nodes;
    for (EventListener* listener : m_listeners) {
        if (listener->m_type != type)
            continue;
        if (eventName && static_cast<const EventListenerCustom*>(listener)->getEventName() != *eventName)
            continue;
        if (listener->m_node) {
            attached.push_back(listener);
            nodes.insert(listener->m_node);
        } else {
            (listener->m_fixedPriority < 0 ? before : after).push_back(listener);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->m_fixedPriority < b->m_fixedPriority;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    std::vector<Collected> result;
    result.reserve(before.size() + attached.size() + after.size());
    auto append = [&result](EventListener* listener) { result.push_back({listener, listener->m_registration}); };
    for (EventListener* listener : before) append(listener);

    if (!attached.empty()) {
        // Nodes outside the running scene's tree get no number and are left out.
        std::unordered_map<const Node*, std::size_t> drawn;
        const Director* director = Director::current();
        if (Scene* root = director ? director->getRunningScene() : nullptr) {
            std::size_t counter = 0;
            numberInDrawingOrder(root, nodes, drawn, counter);
        }
        std::erase_if(attached, [&drawn](const EventListener* listener) { return !drawn.count(listener->m_node); });
        std::stable_sort(attached.begin(), attached.end(), [&drawn](const EventListener* a, const EventListener* b) {
            const float za = a->m_node->getGlobalZOrder();
            const float zb = b->m_node->getGlobalZOrder();
            if (za != zb)
                return za > zb;
            return drawn.at(a->m_node) > drawn.at(b->m_node);
        });
        for (EventListener* listener : attached) append(listener);
    }

    for (EventListener* listener : after) append(listener);
    return result;
}

bool EventDispatcher::isCallable(const Collected& entry) {
    const EventListener* listener = entry.listener.get();
    if (listener->m_registration != entry.registration || !listener->m_enabled || listener->m_paused)
        return false;
    return !listener->m_node || listener->m_node->isRunning();
}

bool EventDispatcher::inputSuppressed() {
    const Director* director = Director::current();
    return director && director->isInTransition();
}

// ---------------------------------------------------------------- custom events

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    for (const Collected& entry : collect(EventListener::Type::Custom, &eventName)) {
        if (!isCallable(entry))
            continue;
        auto* listener = static_cast<EventListenerCustom*>(entry.listener.get());
        if (!listener->m_callback)
            continue;
        RefPtr<Node> keepNode(listener->m_node);
        listener->m_callback(&event);
        if (event.isStopped())
            break;
    }
}

// ---------------------------------------------------------------- touches

void EventDispatcher::injectTouchBegan(int id, const Vec2& point) {
    if (auto it = m_touches.find(id); it != m_touches.end()) {
        // The host lost an end; the claimers must not keep waiting for it.
        log("[EventDispatcher] touch %d began again before it ended; cancelling the earlier one", id);
        const Vec2 last = it->second.touch->getLocation();
        dispatchTouchPhase(id, last, TouchPhase::Cancelled);
    }
    if (inputSuppressed())
        return;

    auto* raw = new Touch(id, point);
    RefPtr<Touch> touch(raw);
    raw->release();  // `touch` holds the only reference
    m_touches[id] = ActiveTouch{touch, {}};

    Event event(Event::Type::Touch);
    for (const Collected& entry : collect(EventListener::Type::TouchOneByOne, nullptr)) {
        if (!isCallable(entry))
            continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(entry.listener.get());
        if (!listener->onTouchBegan)
            continue;
        bool claimed = false;
        {
            RefPtr<Node> keepNode(listener->m_node);
            claimed = listener->onTouchBegan(touch.get(), &event);
        }
        if (claimed && listener->m_registration == entry.registration) {
            // Re-found: a callback may have injected input of its own.
            auto it = m_touches.find(id);
            if (it != m_touches.end() && it->second.touch == touch)
                it->second.claimers.push_back(entry);
        }
        if (event.isStopped() || (claimed && listener->isSwallowTouches()))
            break;
    }
}

void EventDispatcher::injectTouchMoved(int id, const Vec2& point) {
    dispatchTouchPhase(id, point, TouchPhase::Moved);
}

void EventDispatcher::injectTouchEnded(int id, const Vec2& point) {
    dispatchTouchPhase(id, point, TouchPhase::Ended);
}

void EventDispatcher::injectTouchCancelled(int id, const Vec2& point) {
    dispatchTouchPhase(id, point, TouchPhase::Cancelled);
}

void EventDispatcher::dispatchTouchPhase(int id, const Vec2& point, TouchPhase phase) {
    auto it = m_touches.find(id);
    if (it == m_touches.end())
        return;  // began during a transition, or never began
    RefPtr<Touch> touch = it->second.touch;
    std::vector<Collected> claimers = it->second.claimers;
    touch->moveTo(point);
    // Forgotten before the callbacks, so that the same finger can begin again inside them.
    if (phase != TouchPhase::Moved)
        m_touches.erase(it);
    if (inputSuppressed() || claimers.empty())
        return;

    Event event(Event::Type::Touch);
    for (const Collected& entry : collect(EventListener::Type::TouchOneByOne, nullptr)) {
        if (!isCallable(entry))
            continue;
        const bool claimer = std::any_of(claimers.begin(), claimers.end(), [&entry](const Collected& c) {
            return c.listener == entry.listener && c.registration == entry.registration;
        });
        if (!claimer)
            continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(entry.listener.get());
        const EventListenerTouchOneByOne::Callback& callback = phase == TouchPhase::Moved ? listener->onTouchMoved
                                                               : phase == TouchPhase::Ended
                                                                   ? listener->onTouchEnded
                                                                   : listener->onTouchCancelled;
        if (!callback)
            continue;
        RefPtr<Node> keepNode(listener->m_node);
        callback(touch.get(), &event);
        if (event.isStopped())
            break;
    }
}

// ---------------------------------------------------------------- keys

void EventDispatcher::injectKeyPressed(KeyCode code) {
    dispatchKey(code, true);
}

void EventDispatcher::injectKeyReleased(KeyCode code) {
    dispatchKey(code, false);
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    if (inputSuppressed())
        return;
    Event event(Event::Type::Keyboard);
    for (const Collected& entry : collect(EventListener::Type::Keyboard, nullptr)) {
        if (!isCallable(entry))
            continue;
        auto* listener = static_cast<EventListenerKeyboard*>(entry.listener.get());
        const EventListenerKeyboard::Callback& callback = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (!callback)
            continue;
        RefPtr<Node> keepNode(listener->m_node);
        callback(code, &event);
        if (event.isStopped())
            break;
    }
}

}  // namespace engine
