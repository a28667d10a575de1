/*
 * Shows a progress value as a ring, either painted as quads into a draw node or built from two
 * tinted copies of one picture, the upper one revealed by a radial timer. setOptions discards the
 * old children, builds the form that the options call for and paints the stored progress;
 * setProgress stores a new value and repaints. The child pointers double as the mode switch: a
 * draw node means the painted ring, otherwise the timer is used if there is one.
 */
#include "framework/ui/widgets/CircularProgress.h"

#include "engine/base/Log.h"
#include "engine/render/DrawNode.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Sprite.h"
#include "framework/ui/widgets/ZorvanProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zorvan {
namespace {

// The clamp comes before the cast because converting a float outside the range of the byte type is
// undefined. The result is truncated, so 0.5 becomes 127.
engine::Color3B opaqueColor(const engine::Color4F& color) {
    auto channel = [](float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); };
    return {channel(color.r), channel(color.g), channel(color.b)};
}

}  // namespace

bool CircularProgress::init() {
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void CircularProgress::setOptions(const Options& options) {
    m_options = options;
    const float diameter = 2.0f * m_options.outerRadius;
    setContentSize({diameter, diameter});
    createImages();
    if (m_drawNode)
        drawCircle();
    else
        drawProgressTime();
}

void CircularProgress::setProgress(float progress) {
    m_progress = progress;
    if (m_drawNode)
        drawCircle();
    else
        drawProgressTime();
}

// The pointers are nulled along with the children because both draw methods test them to decide
// whether there is anything to paint.
void CircularProgress::clear() {
    removeAllChildren();
    m_drawNode = nullptr;
    m_trackSprite = nullptr;
    m_progressSprite = nullptr;
    m_timer = nullptr;
}

void CircularProgress::createImages() {
    clear();
    if (m_options.trackImage.empty()) {
        m_drawNode = engine::DrawNode::create(2.0f);
        addChild(m_drawNode);
        return;
    }
    engine::Sprite* track = engine::createSpriteFromFrameOrFile(m_options.trackImage);
    engine::Sprite* progress = engine::createSpriteFromFrameOrFile(m_options.trackImage);
    ZorvanProgressTimer* timer = progress ? ZorvanProgressTimer::create(progress) : nullptr;
    // Nothing has been added yet, so a failed load leaves an empty node with null pointers;
    // progress set later is stored but not shown.
    if (!track || !timer) {
        engine::log("[CircularProgress] track picture not loaded: %s", m_options.trackImage.c_str());
        return;
    }
    m_trackSprite = track;
    m_progressSprite = progress;
    m_timer = timer;
    m_trackSprite->setColor(opaqueColor(m_options.trackColor));
    m_progressSprite->setColor(opaqueColor(m_options.progressColor));
    const float width = m_trackSprite->getContentSize().width;
    if (width > 0.0f) {
        // The factor comes from the width alone and serves both axes: an outer radius of 60 and a
        // picture 240 wide give 0.5. A picture without width keeps its own scale, which avoids
        // dividing by zero.
        const float scale = 2.0f * m_options.outerRadius / width;
        m_trackSprite->setScale(scale);
        m_progressSprite->setScale(scale);
        m_timer->setScale(scale);
    }
    const engine::Vec2 centre(m_options.outerRadius, m_options.outerRadius);
    m_trackSprite->setPosition(centre);
    m_timer->setPosition(centre);
    addChild(m_trackSprite);
    addChild(m_timer);
}

void CircularProgress::drawProgressTime() {
    if (m_timer)
        m_timer->setPercentage(m_progress * 100.0f);
}

void CircularProgress::drawCircle() {
    if (!m_drawNode)
        return;
    m_drawNode->clear();
    const float outer = m_options.outerRadius;
    const float inner = m_options.innerRadius;
    const float delta = 2.0f * std::numbers::pi_v<float> / kSegments;
    // One segment spans 7.2 degrees, so the start is 93.6 degrees and segment 0 runs from there to
    // 86.4.
    const float start = std::numbers::pi_v<float> / 2.0f + delta / 2.0f;  // segment 0 is centred on the top
    auto point = [outer](float angle, float radius) {
        return engine::Vec2(outer + radius * std::cos(angle), outer + radius * std::sin(angle));
    };
    // Subtracting the angle as the index grows makes the segments run clockwise.
    auto drawSegments = [&](int count, const engine::Color4F& color) {
        for (int i = 0; i < count; ++i) {
            const float from = start - delta * static_cast<float>(i);
            const float to = start - delta * static_cast<float>(i + 1);
            m_drawNode->drawSolidPoly({point(from, outer), point(from, inner), point(to, inner), point(to, outer)},
                                      color);
        }
    };
    // The full track goes in first, so the progress quads are painted over it and a translucent
    // progress colour lets the track show through.
    drawSegments(kSegments, m_options.trackColor);
    // Truncated, and kept to one turn: a progress past 100 (or not a number) must not wrap or overflow.
    const float filled = m_progress * kSegments / 100.0f;
    // Progress 37 gives 18.5 and so 18 segments, while anything below 2 gives none. Not-a-number
    // fails the comparison and also ends at 0.
    const int count = filled >= 1.0f ? static_cast<int>(std::min(filled, static_cast<float>(kSegments))) : 0;
    drawSegments(count, m_options.progressColor);
}

}  // namespace zorvan
