/*
 * Builds one-by-one touch listeners on the heap and hands them out through finishCreate.
 */
#include "engine/events/EventListenerTouchOneByOne.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    return finishCreate(listener);
}

}  // namespace engine
