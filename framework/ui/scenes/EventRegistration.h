#pragma once

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"

namespace zorvan {

// Listeners bound to a node's own handlers, registered with the node's scene-graph priority (what is drawn
// on top is asked first). The handlers are called virtually, so a subclass's overrides apply. The dispatcher
// drops the listeners when the node is destroyed; callers remove them when the node leaves the stage.

/// Binds onTouchBegan, onTouchMoved, onTouchEnded and onTouchCancelled of the target. Does not swallow.
template <class T>
engine::EventListenerTouchOneByOne* registerTouchEvents(T* target) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [target](engine::Touch* touch, engine::Event* event) {
        return target->onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [target](engine::Touch* touch, engine::Event* event) {
        target->onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [target](engine::Touch* touch, engine::Event* event) {
        target->onTouchEnded(touch, event);
    };
    listener->onTouchCancelled = [target](engine::Touch* touch, engine::Event* event) {
        target->onTouchCancelled(touch, event);
    };
    target->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
    return listener;
}

/// Binds onKeyPressed and onKeyReleased of the target.
template <class T>
engine::EventListenerKeyboard* registerKeyboardEvents(T* target) {
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [target](engine::KeyCode code, engine::Event* event) {
        target->onKeyPressed(code, event);
    };
    listener->onKeyReleased = [target](engine::KeyCode code, engine::Event* event) {
        target->onKeyReleased(code, event);
    };
    target->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
    return listener;
}

}  // namespace zorvan
