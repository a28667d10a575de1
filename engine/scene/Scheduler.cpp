/*
 * Drives per-frame node updates and keyed timers from one update(dt) call, while the calls it
 * makes may change both lists. Cancelling only sets a flag; purge() drops the flagged entries, at
 * once when no update runs and otherwise at the end of the running one. Pause state sits in one
 * map keyed by target, which timers and per-frame updates share. A generation number stamped on
 * each entry tells update() which timers were added by the calls of the current pass.
 */
#include "engine/scene/Scheduler.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The same tolerance as actions: three steps of 0.1f complete a 0.3f timer in the third step,
// though the float sums fall a few nanoseconds short.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key, Ref* keepAlive) {
    // An empty callback or null target is ignored before any earlier timer with this key is
    // cancelled.
    if (!callback || !target)
        return;
    for (auto& timer : m_timers) {
        if (timer->target == target && timer->key == key && !timer->cancelled)
            timer->cancelled = true;
    }
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->keepAlive = keepAlive;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    // Without a delay the timer starts straight on its interval, and elapsed never has a delay
    // subtracted.
    timer->delayDone = timer->delay <= 0.0;
    timer->repeat = repeat;
    timer->generation = m_generation;
    m_timers.push_back(std::move(timer));
    // The pause state belongs to the target, not the timer. Passing paused = true pauses
    // everything on the target; passing false sets the state only for a target with no entry yet,
    // so it does not resume a paused one.
    if (m_paused.find(target) == m_paused.end() || paused)
        m_paused[target] = paused;
    if (!m_updating)
        purge();
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto& timer : m_timers) {
        if (timer->target == target && timer->key == key)
            timer->cancelled = true;
    }
    if (!m_updating)
        purge();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& timer : m_timers) {
        if (timer->target == target)
            timer->cancelled = true;
    }
    for (auto& entry : m_updates) {
        // Matches only when target holds the same address as the Node pointer given to
        // scheduleUpdate().
        if (entry.node == target)
            entry.cancelled = true;
    }
    // Forgetting the state lets the next schedule() for this address choose paused or running
    // afresh.
    m_paused.erase(target);
    if (!m_updating)
        purge();
}

void Scheduler::unscheduleAll() {
    for (auto& timer : m_timers) timer->cancelled = true;
    for (auto& entry : m_updates) entry.cancelled = true;
    m_paused.clear();
    if (!m_updating)
        purge();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const std::shared_ptr<Timer>& timer) {
        return timer->target == target && timer->key == key && !timer->cancelled;
    });
}

void Scheduler::scheduleUpdate(Node* node, int priority, bool paused) {
    if (!node)
        return;
    for (auto& entry : m_updates) {
        if (entry.node == node && !entry.cancelled) {
            entry.priority = priority;
            return;
        }
    }
    UpdateEntry entry{node, priority, false, m_generation};
    // upper_bound finds the place after entries of equal priority: a new 0 among 0, 0, 5 goes in
    // at index 2, behind the earlier zeros.
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), entry,
                                [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
    m_updates.insert(pos, entry);
    if (m_paused.find(node) == m_paused.end() || paused)
        m_paused[node] = paused;
}

void Scheduler::unscheduleUpdate(Node* node) {
    for (auto& entry : m_updates) {
        if (entry.node == node)
            entry.cancelled = true;
    }
    if (!m_updating)
        purge();
}

bool Scheduler::isUpdateScheduled(const Node* node) const {
    for (const auto& entry : m_updates) {
        if (entry.node == node && !entry.cancelled)
            return true;
    }
    return false;
}

void Scheduler::pauseTarget(void* target) {
    m_paused[target] = true;
}

void Scheduler::resumeTarget(void* target) {
    m_paused[target] = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    return targetPaused(target);
}

bool Scheduler::targetPaused(const void* target) const {
    auto it = m_paused.find(target);
    // A target without an entry counts as running.
    return it != m_paused.end() && it->second;
}

std::size_t Scheduler::timerCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_timers.begin(), m_timers.end(), [](const std::shared_ptr<Timer>& t) { return !t->cancelled; }));
}

void Scheduler::purge() {
    m_timers.remove_if([](const std::shared_ptr<Timer>& timer) { return timer->cancelled; });
    m_updates.erase(
        std::remove_if(m_updates.begin(), m_updates.end(), [](const UpdateEntry& e) { return e.cancelled; }),
        m_updates.end());
}

void Scheduler::update(float dt) {
    // A callback that calls update() again gets no nested pass, so no timer counts the same frame
    // twice.
    if (m_updating)
        return;
    m_updating = true;
    // The pass keeps the old number and new entries get the next one. If this pass is 5, a timer
    // scheduled by a callback is stamped 6 and skipped below; the next pass is 6 and runs it.
    const std::uint64_t generation = m_generation++;
    // A negative dt adds no time to the timers.
    const double step = std::max(0.0f, dt);

    // Per-frame updates. Entries may be added or cancelled by the calls; iterate by index over a copy.
    const std::vector<UpdateEntry> updates = m_updates;
    for (const UpdateEntry& snapshot : updates) {
        if (snapshot.generation > generation)
            continue;
        // The copy does not see cancellations made by earlier calls in this pass, so the live list
        // is searched before the node pointer is used.
        auto it = std::find_if(m_updates.begin(), m_updates.end(),
                               [&](const UpdateEntry& e) { return e.node == snapshot.node && !e.cancelled; });
        if (it == m_updates.end() || targetPaused(snapshot.node))
            continue;
        RefPtr<Node> keep(snapshot.node);
        snapshot.node->update(dt);
    }

    // Keyed timers, in the order they were scheduled.
    std::vector<std::shared_ptr<Timer>> timers(m_timers.begin(), m_timers.end());
    for (const auto& timer : timers) {
        // The copied list shares the Timer objects, so a timer cancelled by an earlier callback in
        // this pass is seen here. Skipping a paused target before adding the step is what stops
        // its clock.
        if (timer->cancelled || timer->generation > generation || targetPaused(timer->target))
            continue;
        timer->elapsed += step;
        if (!timer->delayDone) {
            if (timer->elapsed + kTimeEpsilon < timer->delay)
                continue;
            // Time beyond the delay counts toward the interval: a delay of 0.5 with 0.75 elapsed
            // leaves 0.25.
            timer->elapsed -= timer->delay;
            timer->delayDone = true;
        }
        // An interval of zero passes this test at every step, so such a timer fires once per
        // update.
        if (timer->elapsed + kTimeEpsilon < timer->interval)
            continue;
        // The callback receives the time gathered, including any carried remainder, not the
        // nominal interval.
        const double fired = timer->elapsed;
        timer->elapsed -= timer->interval;
        if (timer->interval <= 0.0) {
            timer->elapsed = 0.0;
        } else if (timer->elapsed >= timer->interval) {
            // With interval 1 and 2.5 elapsed, the subtraction leaves 1.5 and fmod keeps 0.5; the
            // callback runs once with 2.5.
            timer->elapsed = std::fmod(timer->elapsed, timer->interval);  // at most one fire per step
        }
        // A fire allowed by the tolerance can leave a tiny negative remainder.
        if (timer->elapsed < 0.0)
            timer->elapsed = 0.0;
        ++timer->timesFired;
        // The first fire is not a repeat: with repeat = 2 the third fire makes 3 > 2 and is the
        // last.
        const bool last = timer->repeat != kRepeatForever && timer->timesFired > timer->repeat;
        if (last)
            timer->cancelled = true;          // before the call: the callback may schedule the key again
        Callback callback = timer->callback;  // the call may replace the timer
        RefPtr<Ref> keep(timer->keepAlive);
        callback(static_cast<float>(fired));
    }

    m_updating = false;
    purge();
}

}  // namespace engine
