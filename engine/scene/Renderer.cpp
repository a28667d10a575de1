/*
 * Turns the recorded command list into drawing order, lowest global z first.
 */
#include "engine/scene/Renderer.h"

#include <algorithm>

namespace engine {

std::vector<DrawCommand> Renderer::sortedCommands() const {
    // Sorting a copy keeps indices used with at() valid.
    std::vector<DrawCommand> sorted = m_commands;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DrawCommand& a, const DrawCommand& b) { return a.globalZOrder < b.globalZOrder; });
    return sorted;
}

}  // namespace engine
