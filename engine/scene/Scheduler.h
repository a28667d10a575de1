#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

/// Keyed timers and per-frame updates per target.
///
/// - Re-scheduling a key on a target replaces the earlier timer (the old one never fires again).
/// - A callback may unschedule itself, or schedule its own key again; the new timer survives.
/// - Timers added during an update start counting at the next update.
/// - A timer whose interval is shorter than the step fires at most once per step; the remainder is
///   kept, so a one-second timer does not drift at 60 steps a second.
/// - Paused targets' timers neither count nor fire.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Fires repeat + 1 times (kRepeatForever: until unscheduled), first after delay + interval.
    /// `keepAlive` (the target node, usually) is retained for the length of each call, so a callback
    /// that removes its own node can finish safely.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key, Ref* keepAlive = nullptr);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    [[nodiscard]] bool isScheduled(const std::string& key, const void* target) const;

    /// Per-frame update of a node: calls node->update(dt). Lower priority runs first.
    void scheduleUpdate(Node* node, int priority, bool paused);
    void unscheduleUpdate(Node* node);
    /// Whether the node's per-frame update is scheduled (paused or not).
    [[nodiscard]] bool isUpdateScheduled(const Node* node) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    [[nodiscard]] bool isTargetPaused(const void* target) const;

    /// Per-frame updates first, then keyed timers.
    void update(float dt);

    [[nodiscard]] std::size_t timerCount() const;

private:
    struct Timer {
        Callback callback;
        void* target = nullptr;
        Ref* keepAlive = nullptr;  // weak; retained only during a call
        std::string key;
        double interval = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        unsigned repeat = 0;
        unsigned timesFired = 0;
        bool delayDone = false;
        bool cancelled = false;
        std::uint64_t generation = 0;  // timers newer than the running update wait for the next
    };
    struct UpdateEntry {
        Node* node = nullptr;
        int priority = 0;
        bool cancelled = false;
        std::uint64_t generation = 0;
    };

    void purge();
    bool targetPaused(const void* target) const;

    std::list<std::shared_ptr<Timer>> m_timers;
    std::vector<UpdateEntry> m_updates;
    std::unordered_map<const void*, bool> m_paused;
    std::uint64_t m_generation = 0;
    bool m_updating = false;
};

}  // namespace engine
