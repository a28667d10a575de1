#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <vector>

namespace engine {

class Node;

/// One recorded draw: what a renderer would draw, in world space.
struct DrawCommand {
    enum class Kind { Quad, ClipBegin, ClipEnd };
    Kind kind = Kind::Quad;
    const Node* node = nullptr;  // weak: valid only during the step that recorded it
    AffineTransform transform;   // node to world
    Rect rect;                   // in node space
    Color4B color;
    float globalZOrder = 0.0f;
};

/// Collects the draw list of one visit. A windowed renderer draws it later; headless, tests read it.
class Renderer {
public:
    void clear() { m_commands.clear(); }
    void addCommand(const DrawCommand& command) { m_commands.push_back(command); }
    /// In draw order (global z applied, stable within equal global z).
    [[nodiscard]] std::vector<DrawCommand> sortedCommands() const;
    [[nodiscard]] const std::vector<DrawCommand>& commands() const { return m_commands; }

private:
    std::vector<DrawCommand> m_commands;
};

}  // namespace engine
