/*
 * Builds keyboard listeners on the heap and hands them out through finishCreate.
 */
#include "engine/events/EventListenerKeyboard.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    return finishCreate(listener);
}

}  // namespace engine
