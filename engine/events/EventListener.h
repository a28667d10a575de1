#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Node;

/// Base of every listener. The dispatcher retains a listener while it is registered.
///
/// A listener registered with scene-graph priority is attached to a node: it is paused while the
/// node is not running (or is paused) and goes away with the node. A fixed-priority listener is
/// attached to nothing and is never paused.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Custom };

    [[nodiscard]] Type getType() const { return m_type; }

    /// A disabled listener stays registered but receives nothing.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    /// Set by the dispatcher when the attached node leaves the stage or is paused.
    [[nodiscard]] bool isPaused() const { return m_paused; }
    [[nodiscard]] bool isRegistered() const { return m_registration != 0; }

    /// The node of a scene-graph listener, or nullptr for a fixed-priority or unregistered one.
    [[nodiscard]] Node* getAssociatedNode() const { return m_node; }
    /// Meaningful for fixed-priority listeners only.
    [[nodiscard]] int getFixedPriority() const { return m_fixedPriority; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;

    Type m_type;
    bool m_enabled = true;
    bool m_paused = false;
    Node* m_node = nullptr;  // weak: the node's destructor unregisters its listeners
    int m_fixedPriority = 0;
    // Non-zero while registered; a new value at every registration, so a listener removed and
    // added again during one dispatch is not mistaken for the one that was collected.
    std::uint64_t m_registration = 0;
    // Its place in the dispatcher's current order of service (kNotServed when left out of it).
    static constexpr std::size_t kNotServed = static_cast<std::size_t>(-1);
    std::size_t m_serviceIndex = kNotServed;
    std::size_t m_listIndex = 0;  // its place in the dispatcher's list of registered listeners
};

}  // namespace engine
