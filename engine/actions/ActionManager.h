#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

/// Runs actions per target. Tolerates, from inside an action's update: stopping any action (its own
/// target's included), removing or destroying the target, and running new actions, which take
/// their first step at the next update.
///
/// While an action steps, the manager holds a reference to it and to its target, so a callback that
/// removes the node or stops the action leaves both alive until the step returns. An action object
/// runs on one target at a time.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    /// Retains the action. A paused target holds it until resumeTarget().
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    /// Counts running and not yet started actions.
    [[nodiscard]] std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    [[nodiscard]] bool isTargetPaused(const Node* target) const;

    /// One frame: starts actions added before this call and steps every unpaused action.
    void update(float dt);

    /// True while update() steps an action that was stopped during that step (by a callback, or by
    /// cleanup of its target). Groups and repeats then run none of their remaining children.
    [[nodiscard]] bool isCurrentActionStopped() const { return m_currentStopped; }

private:
    struct Entry {
        Action* action = nullptr;         // retained
        std::uint64_t addedInUpdate = 0;  // an entry added during update n waits for update n + 1
        bool started = false;
        bool removed = false;
    };
    struct TargetActions {
        Node* target = nullptr;  // weak; retained during update
        std::vector<Entry> actions;
        std::size_t live = 0;       // entries not removed
        std::size_t orderSlot = 0;  // index in m_targetOrder
        bool paused = false;
        bool dirty = false;  // has removed entries waiting for purge
    };

    void markRemoved(TargetActions& element, Entry& entry);
    void purge(TargetActions& element);
    void purgeIfIdle(TargetActions& element);
    /// Closes the gaps that erased targets left in m_targetOrder, keeping the order of the rest.
    void compactTargetOrder();
    TargetActions* find(const Node* target);
    const TargetActions* find(const Node* target) const;

    // Node-based: element addresses survive rehashing, so pointers to them stay valid until erased.
    std::unordered_map<const Node*, TargetActions> m_targets;
    // First-action order, so stepping is deterministic. An erased target leaves a null gap, closed once
    // gaps make up half the list: erasing stays O(1) amortised however many targets empty in one step.
    std::vector<TargetActions*> m_targetOrder;
    std::size_t m_targetOrderGaps = 0;
    std::vector<const Node*> m_dirtyTargets;  // removed entries during the running update
    std::uint64_t m_updateCount = 0;
    bool m_updating = false;
    const TargetActions* m_currentElement = nullptr;
    const Action* m_currentAction = nullptr;
    bool m_currentStopped = false;
};

}  // namespace engine
