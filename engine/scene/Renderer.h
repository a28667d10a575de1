#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <vector>

namespace engine {

class Node;
class Texture2D;

/// One recorded draw: what a renderer would draw, in world space.
///
/// Quad: `rect` (node space) filled with `texture`'s `textureRect` (points, y down from the top of the
/// texture), or with `color` when there is no texture. GradientQuad: `rect` from `color` to `endColor`
/// along `direction`. Text, Shapes and Particles: the renderer asks the node (a label or rich text, a
/// draw node, a particle system) for its lines, primitives or particles within the same step.
/// ClipBegin / ClipEnd bracket the commands a clipping node clips; ClipBegin carries the stencil's
/// world bounds in `clipRegion`, and the stencil's own commands follow it, marked `stencil` (they
/// shape the clip and are not drawn as pictures).
struct DrawCommand {
    enum class Kind : std::uint8_t { Quad, GradientQuad, Text, Shapes, Particles, ClipBegin, ClipEnd };
    Kind kind = Kind::Quad;
    bool flippedX = false;
    bool flippedY = false;
    bool rotatedTexture = false;         // the texture rectangle holds the picture turned by 90 degrees
    bool inverted = false;               // ClipBegin: draw outside the stencil
    bool stencil = false;                // part of a clipping node's stencil
    const Node* node = nullptr;          // weak: valid only during the step that recorded it
    const Texture2D* texture = nullptr;  // weak, as node
    AffineTransform transform;           // node to world
    Rect rect;                           // in node space
    Rect textureRect;
    Rect clipRegion;  // ClipBegin, world space
    Color4B color;    // displayed colour and opacity
    Color4B endColor;
    Vec2 direction;
    float alphaThreshold = 1.0f;  // ClipBegin
    float globalZOrder = 0.0f;
};

/// Collects the draw list of one visit. A windowed renderer draws it later; headless, tests read it.
class Renderer {
public:
    void clear() { m_commands.clear(); }
    void addCommand(const DrawCommand& command) { m_commands.push_back(command); }
    /// Appends a default command for the caller to fill in place (no copy of a finished one); the reference
    /// is valid until the next command is added.
    DrawCommand& addCommand() { return m_commands.emplace_back(); }
    /// In draw order (global z applied, stable within equal global z).
    [[nodiscard]] std::vector<DrawCommand> sortedCommands() const;
    [[nodiscard]] const std::vector<DrawCommand>& commands() const { return m_commands; }
    [[nodiscard]] std::size_t size() const { return m_commands.size(); }

    /// Mutable access for nodes that fill in a command after their subtree (clipping regions).
    [[nodiscard]] DrawCommand& at(std::size_t index) { return m_commands[index]; }
    void reserve(std::size_t count) { m_commands.reserve(count); }

private:
    std::vector<DrawCommand> m_commands;
};

}  // namespace engine
