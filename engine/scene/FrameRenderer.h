#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Renderer.h"

#include <string>
#include <vector>

namespace engine {

/// Where the world lands in the framebuffer: pixels per design point, and the design origin's pixel
/// offset from the framebuffer's bottom left (letter-boxing).
struct FrameViewport {
    int width = 0;  // framebuffer pixels
    int height = 0;
    float scale = 1.0f;
    Vec2 origin;
};

/// Turns a step's draw list into pixels. The director calls it inside the step, right after the visit,
/// while every node the commands name is alive; a window shows the result, tests and tools save it.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;

    /// Draws the commands (in draw order) into a frame of the viewport's size.
    virtual void renderFrame(const std::vector<DrawCommand>& commands, const FrameViewport& viewport) = 0;
    /// Writes the last frame drawn as a PNG (replacing the file atomically); false, logged, when no frame
    /// was drawn yet or the file cannot be written.
    [[nodiscard]] virtual bool writeLastFrame(const std::string& path) const = 0;
};

}  // namespace engine
