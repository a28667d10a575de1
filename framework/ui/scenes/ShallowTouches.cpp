/*
 * Blocks input by registering a swallowing touch listener at the node's own scene-graph priority
 * and by stopping the back keys in both the press and the release handler. onExit takes off the
 * listeners registered for this node, so entering the stage again does not double them.
 */
#include "framework/ui/scenes/ShallowTouches.h"

#include "engine/events/Event.h"
#include "framework/ui/scenes/EventRegistration.h"

namespace zorvan {

void ShallowTouches::onEnter() {
    engine::Node::onEnter();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    registerKeyboardEvents(this);
}

void ShallowTouches::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    engine::Node::onExit();
}

// True claims the touch: with swallowing on, the nodes below do not get it, and its end comes to
// onTouchEnded.
bool ShallowTouches::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    return true;
}

void ShallowTouches::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    if (m_touchEnded)
        m_touchEnded();
}

void ShallowTouches::onKeyPressed(engine::KeyCode code, engine::Event* event) {
    stopBackKey(code, event);
}

void ShallowTouches::onKeyReleased(engine::KeyCode code, engine::Event* event) {
    stopBackKey(code, event);
}

void ShallowTouches::stopBackKey(engine::KeyCode code, engine::Event* event) const {
    if (m_swallowBackKey && (code == engine::KeyCode::Back || code == engine::KeyCode::Backspace))
        event->stopPropagation();
}

}  // namespace zorvan
