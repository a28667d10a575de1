#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListenerTouchOneByOne.h"

#include <chrono>
#include <functional>
#include <optional>

namespace engine {
class Event;
class Node;
class Touch;
}  // namespace engine

namespace zorvan {

/// The makers' hidden debug mode. A fast series of taps on a chosen node opens the password dialog, whose
/// code sets the preference "cheating"; a tick drawn anywhere runs the caller's debug action once the caller
/// started the tick detector. Nothing in the game starts either detector or reads the flag. Main thread.
class CheatTool {
public:
    CheatTool() = delete;

    static constexpr const char* kCheatingKey = "cheating";

    /// The preference "cheating" (false when absent).
    [[nodiscard]] static bool isEnabled();
    /// Watches taps on `node` unless the mode is on or a tap detector exists already. The node's exit
    /// callback (replacing any earlier one) takes the detector down, so a later call can start a new one.
    static void detectEnableGuesture(engine::Node* node);
    /// Creates the tick detector with `action` on the first call; later calls keep the first action. Every
    /// call sends "Cheat_enabled".
    static void startMonitor(const std::function<void()>& action);
};

/// Counts taps on one node that start less than 0.3 s after the previous start and lie in its tap area;
/// the end of the tap that brings the count to 10 (the 11th of a series) opens the password dialog.
class EnableGuestureDetector {
public:
    static constexpr double kMaxGapSeconds = 0.3;
    static constexpr int kTapsToOpen = 10;

    EnableGuestureDetector() = default;
    ~EnableGuestureDetector();
    EnableGuestureDetector(const EnableGuestureDetector&) = delete;
    EnableGuestureDetector& operator=(const EnableGuestureDetector&) = delete;

    /// Watches `node` (borrowed: it must outlive the detector, whose owner takes it down on the node's exit)
    /// through a listener with the node's scene-graph priority.
    void startMonitor(engine::Node* node);
    /// The node's tap area: its content rectangle around its world centre, at least 100 x 80.
    [[nodiscard]] bool hitTest(const engine::Touch* touch) const;
    [[nodiscard]] int getCount() const { return m_count; }

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::Node* m_target = nullptr;  // borrowed, see startMonitor
    int m_count = 0;
    std::optional<std::chrono::nanoseconds> m_lastTouchTime;  // none before the first touch: a long pause
    engine::RefPtr<engine::EventListenerTouchOneByOne> m_listener;
};

/// Sees every touch before the scenes do (fixed priority -1, nothing swallowed) and runs its action when a
/// finger draws a tick: at least 50 right and 50 down, then at least 50 right and 50 up, never moving left,
/// never rising during the first stroke and never falling during the second.
class CheatGuestureDetector {
public:
    enum State : int { kStarted = 0, kFirstStroke = 1, kSecondStroke = 2, kFailed = 3 };
    static constexpr float kMinStroke = 50.0f;
    static constexpr int kListenerPriority = -1;

    explicit CheatGuestureDetector(const std::function<void()>& action);
    ~CheatGuestureDetector();
    CheatGuestureDetector(const CheatGuestureDetector&) = delete;
    CheatGuestureDetector& operator=(const CheatGuestureDetector&) = delete;

    [[nodiscard]] int getState() const { return m_state; }

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    std::function<void()> m_action;
    int m_state = kStarted;
    engine::Vec2 m_startPoint;
    engine::RefPtr<engine::EventListenerTouchOneByOne> m_listener;
};

}  // namespace zorvan
