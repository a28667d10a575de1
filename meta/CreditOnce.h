#pragma once

#include <functional>

namespace engine {
class Node;
}

/// Ties a reward to the node that shows it arriving. The returned function pays the reward the first
/// time it is called and does nothing after; the node calls it too when it leaves the stage (its one
/// on-exit callback slot is taken for that), so a reward whose animation is cut short by a scene change
/// is still paid, exactly once. Arm it once the node has its final parent: a move between parents
/// leaves the stage too.
[[nodiscard]] std::function<void()> creditOnce(engine::Node* carrier, std::function<void()> credit);
