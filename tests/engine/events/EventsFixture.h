/*
 * Gives event tests listeners that write what they hear into one shared list of strings. A test
 * builds nodes, attaches listeners to them, injects input through the dispatcher and then reads
 * the list with takeCalls(). The handlers capture the fixture by pointer, so they may run only
 * while the fixture is alive. Tests can swap single handlers on a returned listener and still push
 * into the same list.
 */
#pragma once

#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace events_test {

/// How a recording touch listener answers: whether began claims, and whether a claim swallows.
struct TouchOptions {
    bool claim = true;
    // With the defaults a listener claims the touch but lets listeners below it be asked as well.
    bool swallow = false;
};

/// Records every listener call as "name" (began / key press) or "name:phase".
class EventsFixture : public testing_support::EngineTest {
protected:
    engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // Returns a listener that is not registered yet, so a test can replace handlers before any
    // event reaches it.
    engine::EventListenerTouchOneByOne* makeTouchListener(const std::string& name, TouchOptions options) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(options.swallow);
        // The name and the claim answer are copied into the handler here; changing the options
        // afterwards has no effect on it.
        listener->onTouchBegan = [this, name, claim = options.claim](engine::Touch*, engine::Event*) {
            m_calls.push_back(name);
            return claim;
        };
        listener->onTouchMoved = [this, name](engine::Touch*, engine::Event*) { m_calls.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](engine::Touch*, engine::Event*) { m_calls.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](engine::Touch*, engine::Event*) {
            m_calls.push_back(name + ":cancelled");
        };
        return listener;
    }

    // Registers at once. The dispatcher asks the listener in the order given by the node's place
    // in the scene, not by the time of this call.
    engine::EventListenerTouchOneByOne* listenTouch(engine::Node* node, const std::string& name,
                                                    TouchOptions options = {}) {
        auto* listener = makeTouchListener(name, options);
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    /// Key listener on a node; with `stop` it stops the propagation of every press and release it sees.
    engine::EventListenerKeyboard* listenKeys(engine::Node* node, const std::string& name, bool stop = false) {
        auto* listener = engine::EventListenerKeyboard::create();
        listener->onKeyPressed = [this, name, stop](engine::KeyCode code, engine::Event* event) {
            // The numeric key code follows the phase directly: code 6 on a listener named "menu"
            // is recorded as "menu:pressed6".
            m_calls.push_back(name + ":pressed" + std::to_string(static_cast<int>(code)));
            if (stop)
                event->stopPropagation();
        };
        listener->onKeyReleased = [this, name, stop](engine::KeyCode code, engine::Event* event) {
            m_calls.push_back(name + ":released" + std::to_string(static_cast<int>(code)));
            if (stop)
                event->stopPropagation();
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    engine::Node* addNode(engine::Node* parent, const std::string& name, int z = 0) {
        engine::Node* node = engine::Node::create();
        node->setName(name);
        parent->addChild(node, z);
        return node;
    }

    // Began and ended at the same point with no move between, so a claiming listener records
    // exactly two calls.
    void tap(int id = 1, const engine::Vec2& point = {100.0f, 100.0f}) {
        dispatcher()->injectTouchBegan(id, point);
        dispatcher()->injectTouchEnded(id, point);
    }

    /// The calls recorded so far; clears the record.
    std::vector<std::string> takeCalls() {
        // Swapping with an empty list hands over the record and leaves m_calls empty in one step.
        std::vector<std::string> calls;
        calls.swap(m_calls);
        return calls;
    }

    std::vector<std::string> m_calls;
};

}  // namespace events_test
