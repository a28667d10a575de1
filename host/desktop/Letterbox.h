#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/FrameRenderer.h"

namespace host {

/// Where the framebuffer lands in a window: scaled to fit whole and centred, with bars on the two
/// sides that are left over. Window and framebuffer coordinates have y down, design points y up.
class Letterbox {
public:
    Letterbox(const engine::Size& window, const engine::Size& frame);

    /// The framebuffer's rectangle in the window (origin at its top left).
    [[nodiscard]] const engine::Rect& getFrameRect() const { return m_rect; }
    /// Window pixels per framebuffer pixel.
    [[nodiscard]] float getScale() const { return m_scale; }

    /// A window point as a framebuffer point; points in the bars lie outside the framebuffer.
    [[nodiscard]] engine::Vec2 windowToFrame(const engine::Vec2& point) const;
    /// A framebuffer point as a design point, through the director's viewport.
    [[nodiscard]] static engine::Vec2 frameToDesign(const engine::FrameViewport& viewport, const engine::Vec2& point);

private:
    engine::Rect m_rect;
    float m_scale = 1.0f;
};

}  // namespace host
