/*
 * Runs two touch detectors behind static entry points: one counts quick taps on a node, the other
 * recognises a tick drawn on the screen. Both live in one singleton, whose pointers also tell
 * whether a detector exists. Each detector registers a listener that calls back into it and
 * unregisters that listener in its destructor. A full tap series opens the password dialog, which
 * can set the flag isEnabled() reads; while that flag is set, no new tap detector is started.
 */
#include "app/CheatTool.h"

#include "app/CheatPasswordDialog.h"
#include "app/TapArea.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/scenes/DialogBase.h"
#include "services/Stats.h"

#include <memory>

namespace zorvan {
namespace {

// Owns the detectors; an empty pointer means there is none. The tap detector goes with its node,
// while the tick detector, once made, stays as long as this object.
struct Detectors {
    std::unique_ptr<EnableGuestureDetector> taps;
    std::unique_ptr<CheatGuestureDetector> tick;
};

Detectors& detectors() {
    return *engine::Singleton<Detectors>::get();
}

}  // namespace

bool CheatTool::isEnabled() {
    return Settings::getBool(kCheatingKey, false);
}

void CheatTool::detectEnableGuesture(engine::Node* node) {
    if (!node || isEnabled() || detectors().taps)
        return;
    detectors().taps = std::make_unique<EnableGuestureDetector>();
    detectors().taps->startMonitor(node);
    // Captures nothing and goes through detectors(), so it does not depend on the detector still
    // existing when the node exits.
    node->setOnExitCallback([] { detectors().taps.reset(); });
}

void CheatTool::startMonitor(const std::function<void()>& action) {
    if (!detectors().tick)
        detectors().tick = std::make_unique<CheatGuestureDetector>(action);
    Stats::onEvent("Cheat_enabled");
}

namespace {

/// A listener whose dispatcher went with the director (a test reset) is no longer registered anywhere.
void unregister(engine::EventListenerTouchOneByOne* listener) {
    if (listener && listener->isRegistered())
        engine::Director::shared()->getEventDispatcher()->removeEventListener(listener);
}

}  // namespace

EnableGuestureDetector::~EnableGuestureDetector() {
    unregister(m_listener.get());
}

void EnableGuestureDetector::startMonitor(engine::Node* node) {
    m_target = node;
    m_listener = engine::EventListenerTouchOneByOne::create();
    // The callbacks hold "this", so the detector must stay at its address while the listener is
    // registered; hence the deleted copies and the unregistering destructor.
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    m_listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    engine::Director::shared()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener.get(), node);
}

bool EnableGuestureDetector::hitTest(const engine::Touch* touch) const {
    return m_target && tapAreaOf(m_target).containsPoint(touch->getLocation());
}

bool EnableGuestureDetector::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!m_target)
        return false;
    // A steady clock, so a change of the device's time cannot alter the measured gap.
    const std::chrono::nanoseconds now = engine::Clock::shared()->steadyNow();
    const bool quick =
        m_lastTouchTime && std::chrono::duration<double>(now - *m_lastTouchTime).count() < kMaxGapSeconds;
    // Updated on a miss as well. A quick tap on the node right after a miss therefore counts as 1,
    // while the first tap after a pause counts as 0.
    m_lastTouchTime = now;
    const bool claimed = quick && hitTest(touch);
    m_count = claimed ? m_count + 1 : 0;
    // False gives the touch up, so a tap that resets the count does not reach onTouchEnded.
    return claimed;
}

void EnableGuestureDetector::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::log("count = %d", m_count);
    if (m_count >= kTapsToOpen)
        zorvan::show<CheatPasswordDialog>();
}

CheatGuestureDetector::CheatGuestureDetector(const std::function<void()>& action) : m_action(action) {
    m_listener = engine::EventListenerTouchOneByOne::create();
    // onTouchBegan claims each touch, so swallowing would keep the scenes from getting any input.
    m_listener->setSwallowTouches(false);
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    m_listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    m_listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    engine::Director::shared()->getEventDispatcher()->addEventListenerWithFixedPriority(m_listener.get(),
                                                                                        kListenerPriority);
}

CheatGuestureDetector::~CheatGuestureDetector() {
    unregister(m_listener.get());
}

// Starts afresh from whatever state the last touch left, and returns true because moves and the
// end come just for a claimed touch.
bool CheatGuestureDetector::onTouchBegan(engine::Touch* touch, engine::Event*) {
    m_state = kStarted;
    m_startPoint = touch->getLocation();
    return true;
}

// Takes the direction from the step since the last event and the length from the distance to
// m_startPoint; y grows upwards. Start at (100, 400), go down to (160, 340), then rise to (165,
// 345): that is 65 right and 55 down, so the second stroke begins at (165, 345). Lifting at (220,
// 400) adds 55 and 55, and the action runs.
void CheatGuestureDetector::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 delta = touch->getDelta();
    const engine::Vec2 location = touch->getLocation();
    switch (m_state) {
        case kStarted:
            // A step of 0 on either axis is allowed, so a purely horizontal or vertical start does
            // not fail.
            m_state = delta.x < 0.0f || delta.y > 0.0f ? kFailed : kFirstStroke;
            break;
        case kFirstStroke:
            if (delta.x < 0.0f) {
                m_state = kFailed;
            } else if (delta.y > 0.0f) {
                // The turn upwards: the first stroke must have gone far enough right and down.
                if (location.x - m_startPoint.x >= kMinStroke && m_startPoint.y - location.y >= kMinStroke) {
                    // The second stroke is measured from the first rising point, which lies
                    // slightly past the lowest one.
                    m_startPoint = location;
                    m_state = kSecondStroke;
                } else {
                    m_state = kFailed;
                }
            }
            break;
        case kSecondStroke:
            if (delta.x < 0.0f || delta.y < 0.0f)
                m_state = kFailed;
            break;
        // kFailed lasts until the next touch begins.
        default:
            break;
    }
}

void CheatGuestureDetector::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 location = touch->getLocation();
    // The state alone is not enough: it says the turn was made, not that the upward stroke was
    // long enough.
    if (m_state == kSecondStroke && location.x - m_startPoint.x >= kMinStroke &&
        location.y - m_startPoint.y >= kMinStroke && m_action)
        m_action();
}

}  // namespace zorvan
