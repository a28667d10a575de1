/*
 * Delivers touches, keys and named events to listeners in one order of service: negative
 * priorities, then listeners attached to nodes, frontmost first, then positive priorities. Adding
 * or removing a listener bumps a stamp, which makes serviceOrder rebuild its sorted list at the
 * next use. A dispatch walks a snapshot from collect and tests each entry with isCallable just
 * before its call, so callbacks may add and remove listeners. The listeners that claim the start
 * of a touch are kept in m_touches, and its later phases go to them alone.
 */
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
#include <limits>
#include <span>
#include <unordered_map>

namespace engine {
namespace {

/// A tree whose nodes are drawn in a frame, with the key prefix that places it among the others: the
/// running scene first (no prefix); a transition draws its own tree and then its two scenes, so each
/// scene's nodes come after all of the transition's, the top one last.
struct DrawnRoot {
    const Node* root = nullptr;
    // Empty for the running scene. Each level of transition adds one number, so a scene inside a
    // nested transition has two.
    std::vector<std::uint32_t> prefix;
};

// Lists the roots by working through a growing vector: a transition found at position r appends
// its scenes, which are then examined in turn and may be transitions themselves. No running scene
// gives an empty list, which leaves all node listeners unserved.
std::vector<DrawnRoot> drawnRoots(const Node* running) {
    std::vector<DrawnRoot> roots;
    if (!running)
        return roots;
    roots.push_back({running, {}});
    for (std::size_t r = 0; r < roots.size(); ++r) {
        const auto* transition = dynamic_cast<const TransitionScene*>(roots[r].root);
        if (!transition)
            continue;
        const Scene* bottom = transition->isInSceneOnTop() ? transition->getOutScene() : transition->getInScene();
        const Scene* top = transition->isInSceneOnTop() ? transition->getInScene() : transition->getOutScene();
        // The two largest 32-bit values sort the scenes behind the transition's own nodes: a node
        // with key {3} in the bottom scene becomes {4294967294, 3}, and in the top scene
        // {4294967295, 3}.
        constexpr std::uint32_t kAfterAll = std::numeric_limits<std::uint32_t>::max();
        const std::pair<const Scene*, std::uint32_t> scenes[2] = {{bottom, kAfterAll - 1}, {top, kAfterAll}};
        for (const auto& [scene, last] : scenes) {
            // Captured through a plain variable: clang 14 (the fuzz build) cannot capture a structured binding.
            const Scene* const candidate = scene;
            // A root is listed once, even if both sides of a transition are the same scene; this
            // also keeps the loop from going round forever.
            const bool known =
                std::any_of(roots.begin(), roots.end(), [&](const DrawnRoot& d) { return d.root == candidate; });
            if (!scene || known)
                continue;
            // Copied before the push_back, which may reallocate roots and move the element it came
            // from.
            std::vector<std::uint32_t> prefix = roots[r].prefix;
            prefix.push_back(last);
            roots.push_back({scene, std::move(prefix)});
        }
    }
    return roots;
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Touches go first, so the removal below has no claimers left to filter.
    m_touches.clear();
    removeAllEventListeners();
}

// ---------------------------------------------------------------- registration

void EventDispatcher::registerListener(EventListener* listener) {
    // The dispatcher's own reference, given back at the end of unregister.
    listener->retain();
    // Each registration gets a new number, so a listener that is removed and added again no longer
    // matches entries saved under its earlier registration.
    listener->m_registration = m_nextRegistration++;
    listener->m_serviceIndex = EventListener::kNotServed;
    // The slot lets unregister find the entry without a search. Removed listeners leave a null in
    // place, so the size is the right index even when there are gaps.
    listener->m_listIndex = m_listeners.size();
    m_listeners.push_back(listener);
    if (listener->m_node)
        m_listenersOfNode[listener->m_node].push_back(listener);
    // Makes the cached order of service stale; the next serviceOrder call rebuilds it.
    ++m_listenersStamp;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    ENGINE_CHECK(listener, "EventDispatcher", "addEventListenerWithSceneGraphPriority: listener is null");
    ENGINE_CHECK(node, "EventDispatcher", "addEventListenerWithSceneGraphPriority: node is null");
    ENGINE_CHECK(!listener->isRegistered(), "EventDispatcher", "addEventListener: listener is already registered");
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    const Director* director = Director::current();
    // The listener starts in the state its node is in now: paused if the node is not running or
    // its scheduler target is paused. Later changes arrive through setPausedForTarget.
    listener->m_paused = !node->isRunning() || (director && director->getScheduler()->isTargetPaused(node));
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    ENGINE_CHECK(listener, "EventDispatcher", "addEventListenerWithFixedPriority: listener is null");
    // Zero is what node listeners carry, and the sign alone decides whether a fixed listener is
    // served before or after them.
    ENGINE_CHECK(priority != 0, "EventDispatcher",
                 "addEventListenerWithFixedPriority: priority 0 is reserved for scene-graph listeners");
    ENGINE_CHECK(!listener->isRegistered(), "EventDispatcher", "addEventListener: listener is already registered");
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    listener->m_paused = false;
    registerListener(listener);
}

// Uses priority 1, so the callback runs after negative priorities and node listeners. The returned
// pointer is borrowed: the dispatcher's reference keeps the listener alive until it is removed.
EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Takes listeners out of all bookkeeping, then releases them. They must be registered, because
// m_listIndex is used as it stands, and the vector passed in must not be one that this method
// edits.
void EventDispatcher::unregister(const std::vector<EventListener*>& removed) {
    if (removed.empty())
        return;
    ++m_listenersStamp;
    for (EventListener* listener : removed) {
        // Nulling the slot keeps the other listeners' m_listIndex right; loops over m_listeners
        // have to skip nulls.
        m_listeners[listener->m_listIndex] = nullptr;
        ++m_listenerGaps;
        if (listener->m_node) {
            auto it = m_listenersOfNode.find(listener->m_node);
            if (it != m_listenersOfNode.end()) {
                std::erase(it->second, listener);
                if (it->second.empty())
                    m_listenersOfNode.erase(it);
            }
        }
        // From here on the number differs from the one in saved entries, so a dispatch already
        // under way skips this listener.
        listener->m_registration = 0;
        listener->m_node = nullptr;
        listener->m_paused = false;
        listener->m_serviceIndex = EventListener::kNotServed;
    }
    // Compacts once at least half the slots are gaps, which spreads the cost over many removals:
    // with 10 slots, the fourth removal leaves them (8 < 10) and the fifth compacts (10 >= 10).
    // Every index is then renumbered.
    if (2 * m_listenerGaps >= m_listeners.size()) {
        std::erase(m_listeners, nullptr);
        for (std::size_t i = 0; i < m_listeners.size(); ++i) m_listeners[i]->m_listIndex = i;
        m_listenerGaps = 0;
    }
    // Touches in progress forget the removed listeners, recognised by the number that no longer
    // matches.
    for (auto& [id, active] : m_touches) {
        std::erase_if(active.claimers, [](const Collected& claimer) {
            return claimer.listener->m_registration != claimer.registration;
        });
    }
    // Last, once our lists are consistent: a listener's destructor may free nodes, whose
    // destructors come back here to remove their own listeners.
    for (EventListener* listener : removed) listener->release();
}

// Collects first and removes afterwards, because unregister may compact m_listeners and would
// upset this loop.
void EventDispatcher::removeWhere(const std::function<bool(const EventListener*)>& predicate) {
    std::vector<EventListener*> removed;
    for (EventListener* listener : m_listeners) {
        if (listener && predicate(listener))
            removed.push_back(listener);
    }
    unregister(removed);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered())
        return;
    unregister({listener});
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node)
        return;
    if (!recursive) {
        auto it = m_listenersOfNode.find(node);
        if (it != m_listenersOfNode.end()) {
            // Copied because unregister erases from this very vector and may drop its map entry.
            const std::vector<EventListener*> removed = it->second;
            unregister(removed);
        }
        return;
    }
    // Climbs from each listener's node towards the root, so the node itself and its descendants
    // match. Fixed-priority listeners have no node and stay.
    removeWhere([node](const EventListener* listener) {
        for (const Node* n = listener->m_node; n; n = n->getParent()) {
            if (n == node)
                return true;
        }
        return false;
    });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // The type is tested before the cast, as only custom listeners have an event name.
    removeWhere([&eventName](const EventListener* listener) {
        return listener->m_type == EventListener::Type::Custom &&
               static_cast<const EventListenerCustom*>(listener)->getEventName() == eventName;
    });
}

void EventDispatcher::removeAllEventListeners() {
    removeWhere([](const EventListener*) { return true; });
}

// Sets the flag without touching the stamp: a paused listener keeps its place in the order and is
// passed over by isCallable. The recursive form follows the children, so it reaches nodes that are
// in the tree now.
void EventDispatcher::setPausedForTarget(Node* node, bool recursive, bool paused) {
    if (!node)
        return;
    if (auto it = m_listenersOfNode.find(node); it != m_listenersOfNode.end()) {
        for (EventListener* listener : it->second) listener->m_paused = paused;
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

const std::vector<EventListener*>& EventDispatcher::serviceOrder() {
    // Returns the cached order, or rebuilds it when listeners, drawing order or running scene
    // differ from those it was built for. The reference shows the new contents after a rebuild, so
    // callers must not hold it across callbacks.
    const Director* director = Director::current();
    const Scene* running = director ? director->getRunningScene() : nullptr;
    // A transition's two scenes and their order are not part of the stamps: found again every time.
    const bool cacheable = !dynamic_cast<const TransitionScene*>(running);
    if (!cacheable || !m_orderValid || m_orderListenersStamp != m_listenersStamp ||
        m_orderTreeStamp != Node::getDrawingOrderStamp() || m_orderScene != running) {
        computeServiceOrder(running);
        // Stays false during a transition, so the next call computes again even if both stamps are
        // unchanged.
        m_orderValid = cacheable;
        m_orderListenersStamp = m_listenersStamp;
        m_orderTreeStamp = Node::getDrawingOrderStamp();
        m_orderScene = running;
    }
    return m_order;
}

// Splits the listeners into three groups, sorts each and joins them in m_order. With priorities
// -5, -1 and 3 plus node listeners, the result is -5, -1, the node listeners, then 3.
void EventDispatcher::computeServiceOrder(const Node* running) {
    std::vector<EventListener*> before;
    std::vector<EventListener*> after;
    struct Attached {
        EventListener* listener = nullptr;
        float globalZ = 0.0f;
        std::size_t keyBegin = 0;  // the node's drawing-order key in `keys`
        std::size_t keyEnd = 0;
    };
    std::vector<Attached> attached;
    for (EventListener* listener : m_listeners) {
        if (!listener)
            continue;
        // Reset for all, so a listener whose node is not drawn this time does not keep an old
        // index.
        listener->m_serviceIndex = EventListener::kNotServed;
        if (listener->m_node) {
            attached.push_back({listener});
        } else {
            (listener->m_fixedPriority < 0 ? before : after).push_back(listener);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->m_fixedPriority < b->m_fixedPriority;
    };
    // Stable sorts leave listeners of equal priority in the order they were registered, which is
    // the order of m_listeners.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    if (!attached.empty()) {
        // Only the nodes that carry listeners are looked at: each one's key comes from its own path to the root.
        // Nodes outside the drawn trees get no key and are left out.
        const std::vector<DrawnRoot> roots = drawnRoots(running);
        // All keys lie end to end in one buffer. Entries keep offsets rather than pointers,
        // because the buffer may reallocate while it grows.
        std::vector<std::uint32_t> keys;
        std::vector<std::uint32_t> key;
        std::unordered_map<const Node*, std::pair<std::size_t, std::size_t>> keyOfNode;
        constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);
        for (Attached& entry : attached) {
            const Node* node = entry.listener->m_node;
            // A node's key is worked out once and shared by its listeners. An entry that still
            // holds kNoKey belongs to a node outside the drawn trees.
            auto [it, added] = keyOfNode.try_emplace(node, kNoKey, kNoKey);
            if (added) {
                const Node* root = node->getDrawingOrderKey(key);
                auto drawn =
                    std::find_if(roots.begin(), roots.end(), [root](const DrawnRoot& d) { return d.root == root; });
                if (drawn != roots.end()) {
                    it->second.first = keys.size();
                    // The prefix goes before the node's own key, so that one comparison orders
                    // nodes across different roots.
                    keys.insert(keys.end(), drawn->prefix.begin(), drawn->prefix.end());
                    keys.insert(keys.end(), key.begin(), key.end());
                    it->second.second = keys.size();
                }
            }
            entry.keyBegin = it->second.first;
            entry.keyEnd = it->second.second;
            entry.globalZ = node->getGlobalZOrder();
        }
        std::erase_if(attached, [&](const Attached& entry) { return entry.keyBegin == kNoKey; });
        // Higher global Z is served first, whatever the keys say. At equal Z the keys are compared
        // in reverse: {1} is drawn after {0, 2}, so its listener goes first. Listeners on the same
        // node tie and keep their registration order.
        std::stable_sort(attached.begin(), attached.end(), [&keys](const Attached& a, const Attached& b) {
            if (a.globalZ != b.globalZ)
                return a.globalZ > b.globalZ;
            const std::span<const std::uint32_t> ka(keys.data() + a.keyBegin, a.keyEnd - a.keyBegin);
            const std::span<const std::uint32_t> kb(keys.data() + b.keyBegin, b.keyEnd - b.keyBegin);
            // Later drawn first.
            return std::lexicographical_compare(kb.begin(), kb.end(), ka.begin(), ka.end());
        });
    }

    m_order.clear();
    m_order.reserve(before.size() + attached.size() + after.size());
    auto append = [this](EventListener* listener) {
        // The position is stored in the listener so that putInServiceOrder can sort a few claimers
        // without searching m_order.
        listener->m_serviceIndex = m_order.size();
        m_order.push_back(listener);
    };
    for (EventListener* listener : before) append(listener);
    for (const Attached& entry : attached) append(entry.listener);
    for (EventListener* listener : after) append(listener);
}

// Takes a snapshot of the matching listeners, each with its registration number. A listener added
// by a callback therefore waits for the next event, and one removed meanwhile is detected by its
// number.
std::vector<EventDispatcher::Collected> EventDispatcher::collect(EventListener::Type type,
                                                                 const std::string* eventName) {
    std::vector<Collected> result;
    for (EventListener* listener : serviceOrder()) {
        if (listener->m_type != type)
            continue;
        // The cast relies on callers passing a name only together with the Custom type.
        if (eventName && static_cast<const EventListenerCustom*>(listener)->getEventName() != *eventName)
            continue;
        result.push_back({listener, listener->m_registration});
    }
    return result;
}

// Drops claimers that were removed or whose node is no longer in a drawn tree, then sorts the rest
// as the whole order would have them.
void EventDispatcher::putInServiceOrder(std::vector<Collected>& claimers) {
    // Called for its side effect: it brings every m_serviceIndex up to date before the indexes are
    // read.
    serviceOrder();
    std::erase_if(claimers, [](const Collected& claimer) {
        const EventListener* listener = claimer.listener.get();
        return listener->m_registration != claimer.registration ||
               listener->m_serviceIndex == EventListener::kNotServed;
    });
    auto byService = [](const Collected& a, const Collected& b) {
        return a.listener->m_serviceIndex < b.listener->m_serviceIndex;
    };
    // Claimed in the order of service, so unless the order changed since, there is nothing to sort.
    if (!std::is_sorted(claimers.begin(), claimers.end(), byService))
        std::sort(claimers.begin(), claimers.end(), byService);
}

// Asked right before each call rather than when collecting, because an earlier callback of the
// same event may have removed, disabled or paused this listener, or stopped its node. The
// registration is compared first, since m_node is null after a removal.
bool EventDispatcher::isCallable(const Collected& entry) {
    const EventListener* listener = entry.listener.get();
    if (listener->m_registration != entry.registration || !listener->m_enabled || listener->m_paused)
        return false;
    return !listener->m_node || listener->m_node->isRunning();
}

// Touch and key callbacks are held back while the director is in a transition; custom events do
// not ask this.
bool EventDispatcher::inputSuppressed() {
    const Director* director = Director::current();
    return director && director->isInTransition();
}

// ---------------------------------------------------------------- custom events

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // Lives on the stack, so a callback must not keep the pointer to it. The payload pointer is
    // passed on untouched.
    EventCustom event(eventName, userData);
    for (const Collected& entry : collect(EventListener::Type::Custom, &eventName)) {
        if (!isCallable(entry))
            continue;
        auto* listener = static_cast<EventListenerCustom*>(entry.listener.get());
        if (!listener->m_callback)
            continue;
        // Holds the node until the callback has returned, as the callback may remove it and drop
        // its last other reference. For a fixed-priority listener this is null and does nothing.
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
        // Taken before the call, which erases the map entry that `it` points to.
        const Vec2 last = it->second.touch->getLocation();
        dispatchTouchPhase(id, last, TouchPhase::Cancelled);
    }
    if (inputSuppressed())
        return;

    // The count goes from 1 at `new` to 2 in the RefPtr and back to 1 with the release; the map
    // entry below then adds its own.
    auto* raw = new Touch(id, point);
    RefPtr<Touch> touch(raw);
    raw->release();  // `touch` holds the only reference
    // Entered before the callbacks, so that one of them can already end or cancel this touch. The
    // entry stays even if nobody claims it, and goes when the touch ends.
    m_touches[id] = ActiveTouch{touch, {}};

    Event event(Event::Type::Touch);
    for (const Collected& entry : collect(EventListener::Type::TouchOneByOne, nullptr)) {
        if (!isCallable(entry))
            continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(entry.listener.get());
        if (!listener->onTouchBegan)
            continue;
        // The inner block ends before the claim is recorded: if keepNode held the last reference,
        // the node dies there, and listeners that its destructor removes fail the registration
        // test below.
        bool claimed = false;
        {
            RefPtr<Node> keepNode(listener->m_node);
            claimed = listener->onTouchBegan(touch.get(), &event);
        }
        if (claimed && listener->m_registration == entry.registration) {
            // Re-found: a callback may have injected input of its own.
            auto it = m_touches.find(id);
            // The same id may by now belong to a newer touch, or to none, if the callback ended
            // this one. Comparing the Touch objects keeps an old claim from joining the newer
            // touch.
            if (it != m_touches.end() && it->second.touch == touch)
                it->second.claimers.push_back(entry);
        }
        // Swallowing counts only for a listener that claimed the touch; stopPropagation ends the
        // round either way.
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

// Common path for moved, ended and cancelled. The position is updated even when no callback
// follows, and an end or cancel during a transition still forgets the touch, though no claimer is
// told.
void EventDispatcher::dispatchTouchPhase(int id, const Vec2& point, TouchPhase phase) {
    auto it = m_touches.find(id);
    if (it == m_touches.end())
        return;  // began during a transition, or never began
    RefPtr<Touch> touch = it->second.touch;
    // A move copies the claimers, because the entry needs them for the next phase; an end or
    // cancel takes them, since the entry is erased below. Either way the loop runs on a local list
    // that callbacks cannot change.
    std::vector<Collected> claimers = phase == TouchPhase::Moved ? it->second.claimers : std::move(it->second.claimers);
    touch->moveTo(point);
    // Forgotten before the callbacks, so that the same finger can begin again inside them.
    if (phase != TouchPhase::Moved)
        m_touches.erase(it);
    if (inputSuppressed() || claimers.empty())
        return;

    Event event(Event::Type::Touch);
    // Only the claimers are served, so only they are put in order, not every touch listener.
    putInServiceOrder(claimers);
    for (const Collected& entry : claimers) {
        if (!isCallable(entry))
            continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(entry.listener.get());
        // The phase picks one of three callbacks. A claimer that has not set it is skipped and the
        // others are still served.
        const EventListenerTouchOneByOne::Callback& callback = phase == TouchPhase::Moved ? listener->onTouchMoved
                                                               : phase == TouchPhase::Ended
                                                                   ? listener->onTouchEnded
                                                                   : listener->onTouchCancelled;
        if (!callback)
            continue;
        RefPtr<Node> keepNode(listener->m_node);
        callback(touch.get(), &event);
        // Ends this phase only: the remaining claimers stay recorded after a move and are served
        // again at the next one.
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

// Keys have no claim step: press and release are each offered to the keyboard listeners in order
// of service until one stops the event. Nothing is remembered in between, so a release reaches
// listeners that never saw the press, and a key event during a transition is dropped rather than
// delayed.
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
        // Keeps the node alive through the callback, as for custom events and touches.
        RefPtr<Node> keepNode(listener->m_node);
        callback(code, &event);
        if (event.isStopped())
            break;
    }
}

}  // namespace engine
