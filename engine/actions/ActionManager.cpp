/*
 * Keeps a list of actions for each target and steps them once per update, in the order the targets
 * got their first action. The map owns the per-target records, and the order list points into it.
 * Removal happens in two stages: an entry is first marked, which takes it out of the running count
 * at once, and later purged, which erases it and releases the action. Purging is put off while an
 * update runs, so callbacks may add or stop actions without pulling entries from under the loop.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

// Entries hold raw pointers with a manual retain, so destroying the map alone would leave the
// actions unreleased.
ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::TargetActions* ActionManager::find(const Node* target) {
    auto it = m_targets.find(target);
    return it == m_targets.end() ? nullptr : &it->second;
}

const ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    auto it = m_targets.find(target);
    return it == m_targets.end() ? nullptr : &it->second;
}

// `paused` counts only when the target has no live action; otherwise the target keeps its present
// pause state.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENGINE_CHECK(action && target, "ActionManager", "addAction needs an action and a target");
    // One object has one set of running state; a second run would corrupt the first.
    ENGINE_CHECK(action->m_liveRuns == 0, "ActionManager", "action is already running");
    TargetActions* element = find(target);
    if (!element) {
        element = &m_targets[target];
        element->target = target;
        element->paused = paused;
        element->orderSlot = m_targetOrder.size();
        m_targetOrder.push_back(element);
    } else if (element->live == 0) {
        // A node that reuses a freed node's address starts with its own pause state.
        element->target = target;
        element->paused = paused;
    }
    // Balanced by the release at the end of purge().
    action->retain();
    ++action->m_liveRuns;
    action->setOriginalTarget(target);
    // The stamp makes an action added during update 7 wait for update 8. Outside an update it is
    // 0, which no running update matches because the counter is raised before stepping begins.
    element->actions.push_back(Entry{action, m_updating ? m_updateCount : 0, false, false});
    ++element->live;
}

// Safe to repeat on the same entry, since a second decrement would spoil the counts. The action
// stays retained until purge(), but its run count drops now, so it can be added again even before
// the old entry is erased.
void ActionManager::markRemoved(TargetActions& element, Entry& entry) {
    if (entry.removed)
        return;
    entry.removed = true;
    --entry.action->m_liveRuns;
    --element.live;
    // Lets a group in the middle of its step learn, through isCurrentActionStopped(), that it must
    // not run further children.
    if (m_updating && &element == m_currentElement && entry.action == m_currentAction)
        m_currentStopped = true;
    // The flag puts a target on the dirty list just once, however many of its entries are removed.
    if (!element.dirty) {
        element.dirty = true;
        if (m_updating)
            m_dirtyTargets.push_back(element.target);
    }
}

// May erase `element` itself, so callers must not touch it or its entries afterwards.
void ActionManager::purgeIfIdle(TargetActions& element) {
    if (!m_updating && element.dirty)
        purge(element);
}

void ActionManager::removeAction(Action* action) {
    if (!action || action->m_liveRuns == 0)
        return;
    auto removeFrom = [&](TargetActions& element) {
        for (Entry& entry : element.actions) {
            if (entry.action == action && !entry.removed) {
                markRemoved(element, entry);
                purgeIfIdle(element);
                // Leaves the loop right after the purge, which may have erased the vector being
                // walked.
                return true;
            }
        }
        return false;
    };
    if (TargetActions* element = find(action->getOriginalTarget())) {
        if (removeFrom(*element))
            return;
    }
    // setOriginalTarget() is public, so the recorded target may differ from the one the action was
    // added under; then every target is searched.
    for (TargetActions* element : m_targetOrder) {
        if (element && removeFrom(*element))
            return;
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    TargetActions* element = find(target);
    if (!element)
        return;
    for (Entry& entry : element->actions) {
        if (!entry.removed && entry.action->getTag() == tag) {
            markRemoved(*element, entry);
            break;
        }
    }
    // Purging waits until the loop is over, because it erases from the same vector.
    purgeIfIdle(*element);
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    TargetActions* element = find(target);
    if (!element)
        return;
    for (Entry& entry : element->actions) {
        if (!entry.removed && entry.action->getTag() == tag)
            markRemoved(*element, entry);
    }
    purgeIfIdle(*element);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    TargetActions* element = find(target);
    if (!element)
        return;
    for (Entry& entry : element->actions) markRemoved(*element, entry);
    purgeIfIdle(*element);
}

void ActionManager::removeAllActions() {
    for (TargetActions* element : m_targetOrder) {
        if (!element)
            continue;
        // Everything is marked before anything is released, so code run by a release finds none of
        // these actions still live.
        for (Entry& entry : element->actions) markRemoved(*element, entry);
    }
    // The running update purges the marked targets when it ends.
    if (m_updating)
        return;
    // Keys, not element pointers: releasing one target's actions may purge another target.
    std::vector<const Node*> targets;
    targets.reserve(m_targetOrder.size());
    for (const TargetActions* element : m_targetOrder) {
        if (element)
            targets.push_back(element->target);
    }
    for (const Node* key : targets) {
        if (TargetActions* element = find(key))
            purgeIfIdle(*element);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetActions* element = find(target);
    if (!element)
        return nullptr;
    for (const Entry& entry : element->actions) {
        if (!entry.removed && entry.action->getTag() == tag)
            return entry.action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetActions* element = find(target);
    return element ? element->live : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const TargetActions* element : m_targetOrder) count += element ? element->live : 0;
    return count;
}

// The flag lives in the target's record: pausing a target without one does nothing, and the state
// is lost when its last entry is purged. addAction() supplies it anew.
void ActionManager::pauseTarget(const Node* target) {
    if (TargetActions* element = find(target))
        element->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (TargetActions* element = find(target))
        element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const TargetActions* element = find(target);
    return element && element->paused;
}

void ActionManager::purge(TargetActions& element) {
    std::vector<Action*> dropped;
    auto& actions = element.actions;
    for (const Entry& entry : actions) {
        if (entry.removed)
            dropped.push_back(entry.action);
    }
    actions.erase(std::remove_if(actions.begin(), actions.end(), [](const Entry& e) { return e.removed; }),
                  actions.end());
    element.dirty = false;
    if (actions.empty()) {
        // Copied first because erasing the record destroys the field that holds the key.
        const Node* key = element.target;
        m_targetOrder[element.orderSlot] = nullptr;
        ++m_targetOrderGaps;
        m_targets.erase(key);  // `element` is gone from here on
        // With 10 slots, the fifth gap triggers compaction, since 2 * 5 >= 10.
        if (2 * m_targetOrderGaps >= m_targetOrder.size())
            compactTargetOrder();
    }
    // Released last: an action's destructor may release nodes that call back into the manager.
    for (Action* action : dropped) action->release();
}

void ActionManager::compactTargetOrder() {
    std::size_t kept = 0;
    for (TargetActions* element : m_targetOrder) {
        if (!element)
            continue;
        // The slot must follow the move, or a later purge would clear another target's place. From
        // [A, null, B], B goes from slot 2 to 1. Writing in place works as `kept` never passes the
        // read position.
        element->orderSlot = kept;
        m_targetOrder[kept++] = element;
    }
    m_targetOrder.resize(kept);
    m_targetOrderGaps = 0;
}

void ActionManager::update(float dt) {
    // A call from inside an action's callback returns without stepping anything.
    if (m_updating)
        return;
    m_updating = true;
    ++m_updateCount;
    // Elements are never erased while updating (removals only mark), and elements added meanwhile
    // hold only entries that wait for the next update, so the first `targetCount` are enough.
    const std::size_t targetCount = m_targetOrder.size();
    for (std::size_t k = 0; k < targetCount; ++k) {
        TargetActions* element = m_targetOrder[k];
        // A target freed during this update has only removed entries (its destructor stopped them);
        // its address is never touched then.
        if (!element || element->paused || element->live == 0)
            continue;
        RefPtr<Node> keepTarget(element->target);
        const std::size_t count = element->actions.size();
        // The pause flag is read again before each action, so a callback that pauses its own
        // target holds back the actions after it in this same update.
        for (std::size_t i = 0; i < count && !element->paused; ++i) {
            // By index: callbacks may append to the vector and move it.
            if (element->actions[i].removed || element->actions[i].addedInUpdate == m_updateCount)
                continue;
            Action* action = element->actions[i].action;
            RefPtr<Action> keepAction(action);
            m_currentElement = element;
            m_currentAction = action;
            // Set up before startWithTarget(), so a stop during the start is noticed as well as
            // one during the step.
            m_currentStopped = false;
            if (!element->actions[i].started) {
                element->actions[i].started = true;
                action->startWithTarget(element->target);
                if (element->actions[i].removed)
                    continue;
            }
            action->step(dt);
            if (element->actions[i].removed)
                continue;
            if (action->isDone()) {
                // Marked before stop() runs, so code called from there no longer finds this run
                // among the target's live actions.
                markRemoved(*element, element->actions[i]);
                action->stop();
            }
        }
    }
    m_currentElement = nullptr;
    m_currentAction = nullptr;
    m_currentStopped = false;
    // Must come before the purges below, which do nothing while this flag is set.
    m_updating = false;

    std::vector<const Node*> dirty;
    // The loop walks its own copy, because a release may lead back into the manager and change the
    // member list.
    dirty.swap(m_dirtyTargets);
    for (const Node* key : dirty) {
        // Looked up again by key, as releasing an earlier target's actions may already have erased
        // this record.
        if (TargetActions* element = find(key))
            purgeIfIdle(*element);
    }
}

}  // namespace engine
