/*
 * Hands the timer's displayed opacity to its sprite at creation and again at each update, because
 * ordinary cascading goes through children.
 */
#include "framework/ui/widgets/ZorvanProgressTimer.h"

namespace zorvan {

ZorvanProgressTimer* ZorvanProgressTimer::create(engine::Sprite* sprite) {
    auto* timer = new ZorvanProgressTimer();
    return engine::finishCreate(timer, timer->initWithSprite(sprite));
}

bool ZorvanProgressTimer::initWithSprite(engine::Sprite* sprite) {
    if (!ProgressTimer::initWithSprite(sprite))
        return false;
    // The sprite is not null here, as the base call has succeeded.
    sprite->updateDisplayedOpacity(getDisplayedOpacity());
    return true;
}

void ZorvanProgressTimer::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    ProgressTimer::updateDisplayedOpacity(parentOpacity);
    // The base call comes first because it computes the displayed opacity read here.
    if (engine::Sprite* sprite = getSprite())
        sprite->updateDisplayedOpacity(getDisplayedOpacity());
}

}  // namespace zorvan
