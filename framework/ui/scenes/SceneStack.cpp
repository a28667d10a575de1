#include "framework/ui/scenes/SceneStack.h"

#include "engine/base/ResetHooks.h"
#include "framework/ui/scenes/SceneState.h"

namespace zorvan {

// At process exit the stack's storage goes without releasing what it holds: the engine is gone by then.
SceneStack SceneStack::globalStack;

namespace {

const bool kResetRegistered = [] {
    engine::registerResetHook([] { SceneStack::globalStack.clear(); });
    return true;
}();

}  // namespace

void SceneStack::push(SceneState* state) {
    if (!state)
        return;
    state->retain();
    m_states.push_back(state);
}

SceneState* SceneStack::top() const {
    return m_states.empty() ? nullptr : m_states.back();
}

SceneState* SceneStack::pop() {
    if (m_states.empty())
        return nullptr;
    SceneState* state = m_states.back();
    m_states.pop_back();
    state->autorelease();
    return state;
}

SceneState* SceneStack::popToRoot() {
    SceneState* last = nullptr;
    while (!m_states.empty()) last = pop();
    return last;
}

void SceneStack::clear() {
    std::deque<SceneState*> states;
    states.swap(m_states);
    for (SceneState* state : states) state->release();
}

}  // namespace zorvan
