#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

/// Runs actions per target. Tolerates, from inside an action's update: stopping any action (its own
/// target's included), removing or destroying the target, and running new actions, which take
/// their first step at the next update.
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

private:
    struct Entry {
        Action* action = nullptr;  // retained
        bool started = false;
        bool removed = false;
        bool addedDuringUpdate = false;  // waits for the next update
    };
    struct TargetActions {
        Node* target = nullptr;  // weak; retained during update
        std::vector<Entry> actions;
        bool paused = false;
    };

    void purge(TargetActions& element);
    TargetActions* find(const Node* target);
    const TargetActions* find(const Node* target) const;

    std::unordered_map<const Node*, TargetActions> m_targets;
    std::vector<const Node*> m_targetOrder;  // first-action order, so stepping is deterministic
    bool m_updating = false;
};

}  // namespace engine
