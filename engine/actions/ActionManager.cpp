#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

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

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENGINE_CHECK(action && target, "ActionManager", "addAction needs an action and a target");
    TargetActions* element = find(target);
    if (!element) {
        element = &m_targets[target];
        element->target = target;
        element->paused = paused;
        m_targetOrder.push_back(target);
    } else if (element->actions.empty() ||
               std::all_of(element->actions.begin(), element->actions.end(), [](const Entry& e) { return e.removed; })) {
        // A node that reuses a freed node's address starts with its own pause state.
        element->paused = paused;
    }
    for (const Entry& entry : element->actions) {
        if (entry.action == action && !entry.removed) {
            reportCheckFailure("ActionManager", "action is already running");
            return;
        }
    }
    action->retain();
    action->setOriginalTarget(target);
    element->actions.push_back(Entry{action, false, false, m_updating});
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& [node, element] : m_targets) {
        for (std::size_t i = 0; i < element.actions.size(); ++i) {
            if (element.actions[i].action == action && !element.actions[i].removed) {
                element.actions[i].removed = true;
                if (!m_updating) purge(element);
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    TargetActions* element = find(target);
    if (!element) return;
    for (Entry& entry : element->actions) {
        if (!entry.removed && entry.action->getTag() == tag) {
            entry.removed = true;
            break;
        }
    }
    if (!m_updating) purge(*element);
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    TargetActions* element = find(target);
    if (!element) return;
    for (Entry& entry : element->actions) {
        if (!entry.removed && entry.action->getTag() == tag) entry.removed = true;
    }
    if (!m_updating) purge(*element);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    TargetActions* element = find(target);
    if (!element) return;
    for (Entry& entry : element->actions) entry.removed = true;
    if (!m_updating) purge(*element);
}

void ActionManager::removeAllActions() {
    for (auto& [node, element] : m_targets) {
        for (Entry& entry : element.actions) entry.removed = true;
    }
    if (m_updating) return;
    auto targets = m_targetOrder;
    for (const Node* node : targets) {
        if (TargetActions* element = find(node)) purge(*element);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetActions* element = find(target);
    if (!element) return nullptr;
    for (const Entry& entry : element->actions) {
        if (!entry.removed && entry.action->getTag() == tag) return entry.action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetActions* element = find(target);
    if (!element) return 0;
    return static_cast<std::size_t>(
        std::count_if(element->actions.begin(), element->actions.end(), [](const Entry& e) { return !e.removed; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const auto& [node, element] : m_targets) count += getNumberOfRunningActionsInTarget(node);
    return count;
}

void ActionManager::pauseTarget(const Node* target) {
    if (TargetActions* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (TargetActions* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const TargetActions* element = find(target);
    return element && element->paused;
}

void ActionManager::purge(TargetActions& element) {
    std::vector<Action*> dropped;
    auto& actions = element.actions;
    for (auto it = actions.begin(); it != actions.end();) {
        if (it->removed) {
            dropped.push_back(it->action);
            it = actions.erase(it);
        } else {
            ++it;
        }
    }
    const Node* key = element.target;
    if (actions.empty()) {
        m_targets.erase(key);
        m_targetOrder.erase(std::remove(m_targetOrder.begin(), m_targetOrder.end(), key), m_targetOrder.end());
    }
    // Released last: an action's destructor may release nodes that call back into the manager.
    for (Action* action : dropped) action->release();
}

void ActionManager::update(float dt) {
    if (m_updating) return;
    m_updating = true;
    for (auto& [node, element] : m_targets) {
        for (Entry& entry : element.actions) entry.addedDuringUpdate = false;
    }
    const std::vector<const Node*> order = m_targetOrder;
    for (const Node* key : order) {
        TargetActions* element = find(key);
        if (!element || element->paused) continue;
        // A target freed during this update has only removed entries; never touch it.
        if (std::none_of(element->actions.begin(), element->actions.end(),
                         [](const Entry& e) { return !e.removed && !e.addedDuringUpdate; })) {
            continue;
        }
        // The target stays alive while its actions run, even if a callback removes it.
        RefPtr<Node> keepTarget(element->target);
        const std::size_t count = element->actions.size();
        for (std::size_t i = 0; i < count; ++i) {
            element = find(key);
            if (!element || element->paused || i >= element->actions.size()) break;
            Entry entry = element->actions[i];
            if (entry.removed || entry.addedDuringUpdate) continue;
            RefPtr<Action> keepAction(entry.action);
            if (!entry.started) {
                element->actions[i].started = true;
                entry.action->startWithTarget(element->target);
                element = find(key);
                if (!element || element->actions[i].removed) continue;
            }
            entry.action->step(dt);
            element = find(key);
            if (!element || element->actions[i].removed) continue;
            if (entry.action->isDone()) {
                element->actions[i].removed = true;
                entry.action->stop();
            }
        }
    }
    m_updating = false;
    const std::vector<const Node*> targets = m_targetOrder;
    for (const Node* key : targets) {
        TargetActions* element = find(key);
        if (element && std::any_of(element->actions.begin(), element->actions.end(),
                                   [](const Entry& e) { return e.removed; })) {
            purge(*element);
        }
    }
}

}  // namespace engine
