/*
 * Derives one uniform scale, in pixels per design unit, from a frame size and a design size; the
 * setters that change either recompute it.
 */
#include "engine/scene/GLView.h"

#include <algorithm>

namespace engine {

GLView* GLView::create(const std::string& name, const Size& frameSize) {
    auto* view = new GLView();
    view->m_name = name;
    view->m_frameSize = frameSize;
    view->m_designSize = frameSize;
    return finishCreate(view);
}

Size GLView::designSizeForFrame(const Size& frameSize) {
    if (frameSize.width <= 0.0f || frameSize.height <= 0.0f)
        return Size(750.0f, 1334.0f);
    const float ratio = frameSize.width / frameSize.height;
    // A 500 x 1000 frame has ratio 0.5 and gives 750 x 1500; a square frame has ratio 1 and gives
    // 1334 x 1334.
    if (ratio < 0.5622189f)
        return Size(750.0f, 750.0f / ratio);
    return Size(1334.0f * ratio, 1334.0f);
}

void GLView::setFrameSize(float width, float height) {
    m_frameSize = Size(width, height);
    if (m_designSize == Size::ZERO)
        m_designSize = m_frameSize;
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy /*policy*/) {
    if (width <= 0.0f || height <= 0.0f)
        return;
    m_designSize = Size(width, height);
    updateScale();
}

void GLView::updateScale() {
    if (m_designSize.width <= 0.0f || m_designSize.height <= 0.0f) {
        m_scaleX = m_scaleY = 1.0f;
        return;
    }
    // The smaller ratio fits both axes: a 1500 x 1334 frame over a 750 x 1334 design gives min(2,
    // 1) = 1.
    float scale = std::min(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
    // Negated so that NaN falls back to 1 as well as zero and negative scales.
    if (!(scale > 0.0f))
        scale = 1.0f;
    m_scaleX = m_scaleY = scale;
}

}  // namespace engine
