/*
 * Turns a run of taps on one node into the opening of the credits dialog. A process-wide holder
 * owns the single detector; the trigger creates it or moves it to a new node, and the node's exit
 * callback destroys it. The count rises when a touch begins, but the threshold is checked when the
 * touch ends. The watched node is borrowed, so the exit callback is what keeps the detector from
 * using a dead node.
 */
#include "app/EasterEggTrigger.h"

#include "app/EasterEggDialog.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "services/Stats.h"

#include <algorithm>
#include <memory>

namespace zorvan {

namespace {

struct EasterEggHolder {
    // A fresh process state (tests) starts again from the default threshold.
    ~EasterEggHolder() { EasterEggDetector::threshold = 10; }
    // Empty while no node is watched.
    std::unique_ptr<EasterEggDetector> detector;
};

// Smallest touch area, so a tiny node can still be hit.
constexpr float kMinHitWidth = 100.0f;
constexpr float kMinHitHeight = 80.0f;

}  // namespace

int EasterEggDetector::threshold = 10;

EasterEggDetector::~EasterEggDetector() {
    stopListening();
}

// Peeks instead of getting, so asking does not create the holder.
EasterEggDetector* EasterEggDetector::current() {
    EasterEggHolder* holder = engine::Singleton<EasterEggHolder>::peek();
    return holder ? holder->detector.get() : nullptr;
}

void EasterEggDetector::stopListening() {
    if (!listener)
        return;
    // During a director reset the old dispatcher may be gone already; a listener it never had is ignored.
    if (engine::Director* director = engine::Director::current())
        director->getEventDispatcher()->removeEventListener(listener);
    // Gives up the reference taken in startDetector, after the dispatcher has been told to drop
    // the listener.
    listener->release();
    listener = nullptr;
}

void EasterEggDetector::startDetector(engine::Node* node) {
    // Drops the old listener first; otherwise both would feed the same count.
    stopListening();
    target = node;
    count = 0;
    listener = engine::EventListenerTouchOneByOne::create();
    listener->retain();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    engine::Director::shared()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

// A 60 x 40 node centred at (300, 200) is widened to 100 x 80, so it accepts x from 250 to 350 and
// y from 160 to 240, edges included.
bool EasterEggDetector::detectTarget(engine::Touch* touch) const {
    const engine::Size size = target->getContentSize();
    engine::Vec2 localCentre{size.width / 2.0f, size.height / 2.0f};
    // A node without a size has no middle of its own, so half the visible size is used as the
    // local centre.
    if (size.width <= 0.0f || size.height <= 0.0f) {
        const engine::Size visible = engine::Director::shared()->getVisibleSize();
        localCentre = {visible.width / 2.0f, visible.height / 2.0f};
    }
    const engine::Vec2 centre = target->convertToWorldSpace(localCentre);
    const float halfWidth = std::max(size.width, kMinHitWidth) / 2.0f;
    const float halfHeight = std::max(size.height, kMinHitHeight) / 2.0f;
    const engine::Vec2& point = touch->getLocation();
    return point.x >= centre.x - halfWidth && point.x <= centre.x + halfWidth && point.y >= centre.y - halfHeight &&
           point.y <= centre.y + halfHeight;
}

bool EasterEggDetector::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!target)
        return false;
    if (!detectTarget(touch)) {
        count = 0;
        return false;
    }
    ++count;
    engine::log("Easter Egg: Current count is %d", count);
    // Claiming the touch is what makes onTouchEnded arrive for it.
    return true;
}

// With a threshold of 10, the tenth touch raises the count to 10 and its release opens the dialog.
// Where the finger lifts does not matter.
void EasterEggDetector::onTouchEnded(engine::Touch*, engine::Event*) {
    if (count < threshold)
        return;
    // Cleared before showing, so the next opening needs a full run of taps again.
    count = 0;
    (void)zorvan::show<EasterEggDialog>();
    Stats::onEvent("Easter_egg_shown");
}

void EasterEggTrigger::startTrigger(engine::Node* node, int threshold) {
    if (!node)
        return;
    EasterEggHolder* holder = engine::Singleton<EasterEggHolder>::get();
    if (holder->detector) {
        if (holder->detector->getTarget() == node)
            return;
        // A rebuilt home scene arms its node while the old scene still runs: the one detector moves over,
        // and the old node's exit below no longer ends it.
        holder->detector->startDetector(node);
    } else {
        EasterEggDetector::threshold = threshold;
        holder->detector = std::make_unique<EasterEggDetector>();
        holder->detector->startDetector(node);
    }
    // The captured pointer is only compared, never dereferenced. If the detector has moved to
    // another node, the comparison fails and it lives on.
    node->setOnExitCallback([node] {
        EasterEggHolder* known = engine::Singleton<EasterEggHolder>::peek();
        if (known && known->detector && known->detector->getTarget() == node)
            known->detector.reset();
    });
}

}  // namespace zorvan
