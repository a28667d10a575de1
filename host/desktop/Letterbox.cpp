/*
 * Computes the centred, aspect-preserving rectangle once, then converts points back through it:
 * window to framebuffer, then framebuffer to design.
 */
#include "host/desktop/Letterbox.h"

#include <algorithm>

namespace host {

Letterbox::Letterbox(const engine::Size& window, const engine::Size& frame) {
    if (frame.width <= 0.0f || frame.height <= 0.0f || window.width <= 0.0f || window.height <= 0.0f)
        return;  // a window being minimised: nothing shows and no point maps
    // The smaller ratio makes both sides fit: a 400 x 600 frame in an 800 x 600 window gets min(2,
    // 1) = 1 and side bars of 200.
    m_scale = std::min(window.width / frame.width, window.height / frame.height);
    const float width = frame.width * m_scale;
    const float height = frame.height * m_scale;
    m_rect = engine::Rect((window.width - width) * 0.5f, (window.height - height) * 0.5f, width, height);
}

engine::Vec2 Letterbox::windowToFrame(const engine::Vec2& point) const {
    return engine::Vec2((point.x - m_rect.origin.x) / m_scale, (point.y - m_rect.origin.y) / m_scale);
}

engine::Vec2 Letterbox::frameToDesign(const engine::FrameViewport& viewport, const engine::Vec2& point) {
    // Flips y, since the viewport's origin is measured from the bottom.
    const float fromBottom = static_cast<float>(viewport.height) - point.y;
    return engine::Vec2((point.x - viewport.origin.x) / viewport.scale,
                        (fromBottom - viewport.origin.y) / viewport.scale);
}

}  // namespace host
