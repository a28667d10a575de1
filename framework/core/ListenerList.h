#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zorvan {

/// The observers of a manager, told in the order they were added. A listener may be added more than
/// once (and is then told once per entry). Listeners may come and go while they are being told: one
/// removed during a round is not told after its removal, one added during a round is told from the
/// next round on. The list does not own its listeners. Main thread only.
template <class Listener>
class ListenerList {
public:
    void add(Listener* listener) { m_entries.push_back(listener); }

    /// Removes the first entry of the listener; nothing when it has none.
    void remove(Listener* listener) {
        auto it = std::find(m_entries.begin(), m_entries.end(), listener);
        if (it == m_entries.end())
            return;
        // During a round the entries keep their places, so the round's walk stays on its indices.
        if (m_depth > 0)
            *it = nullptr;
        else
            m_entries.erase(it);
    }

    /// Calls `tell(listener)` for every entry present when the round starts and still present when
    /// its turn comes.
    template <class Tell>
    void notify(Tell&& tell) {
        const std::size_t count = m_entries.size();
        ++m_depth;
        for (std::size_t i = 0; i < count; ++i) {
            if (Listener* listener = m_entries[i])
                tell(listener);
        }
        if (--m_depth == 0)
            m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), nullptr), m_entries.end());
    }

    /// Entries present now, duplicates counted.
    [[nodiscard]] std::size_t size() const {
        return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                                      [](const Listener* listener) { return listener != nullptr; }));
    }
    [[nodiscard]] bool contains(const Listener* listener) const {
        return listener && std::find(m_entries.begin(), m_entries.end(), listener) != m_entries.end();
    }

private:
    std::vector<Listener*> m_entries;  // borrowed; null marks an entry removed during a round
    int m_depth = 0;                   // rounds in progress (a listener's answer may start another)
};

}  // namespace zorvan
