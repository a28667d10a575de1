#pragma once

#include <deque>

namespace zorvan {

class SceneState;

/// The states of scenes the player left and will come back to; the top is the back. Each state held keeps
/// one reference owned by the stack. Main thread only.
class SceneStack {
public:
    /// The process's stack, empty when the library loads.
    static SceneStack globalStack;

    /// Retains the state and puts it on top; a null state is ignored.
    void push(SceneState* state);
    /// The top state (the stack keeps its reference), or nullptr.
    [[nodiscard]] SceneState* top() const;
    /// Removes the top state and hands the stack's reference to the autorelease pool, so it stays valid until
    /// the frame ends; nullptr when the stack is empty.
    SceneState* pop();
    /// Pops every state in turn and returns the last one popped (the bottom one), or nullptr.
    SceneState* popToRoot();
    [[nodiscard]] std::size_t size() const { return m_states.size(); }
    [[nodiscard]] bool empty() const { return m_states.empty(); }
    /// Releases every state (tests start from an empty stack).
    void clear();

private:
    std::deque<SceneState*> m_states;  // retained
};

}  // namespace zorvan
