// The flat button's underline and click mask, and its attention effects (beat, idle pulse, light sweep).
#include "engine/base/Singleton.h"
#include "framework/ui/widgets/FlatButton.h"

#include "engine/actions/Actions.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "framework/ui/widgets/WidgetPictures.h"

#include <algorithm>

namespace zorvan {
namespace {

struct UnderlineConfig {
    std::vector<int> entries{2, 0, 0, 0};
};

std::vector<int>& underlineConfig() {
    return engine::Singleton<UnderlineConfig>::get()->entries;
}

/// Entry `index` of the underline configuration; a shorter list reads 0 there.
int underlineEntry(std::size_t index) {
    const std::vector<int>& config = underlineConfig();
    return index < config.size() ? config[index] : 0;
}

// Leaves the scale out; ensureClickMask sets the icon's scale itself.
void copyNodePos(engine::Node* target, const engine::Node* source) {
    target->setAnchorPoint(source->getAnchorPoint());
    target->setContentSize(source->getContentSize());
    target->setPosition(source->getPosition());
}

/// `action` repeated `times` times; a negative count repeats it for ever.
engine::Action* repeated(engine::ActionInterval* action, int times) {
    // The sign is tested before the cast below, which would turn -1 into 4294967295 repeats.
    if (times < 0)
        return engine::RepeatForever::create(action);
    return engine::Repeat::create(action, static_cast<std::uint32_t>(times));
}

}  // namespace

// Replaces the shared list but asks no button for a layout, so a line already drawn stays as it is
// until its button draws again.
void FlatButton::setDefaultUnderlineConfig(const std::vector<int>& config) {
    underlineConfig() = config;
}

const std::vector<int>& FlatButton::getDefaultUnderlineConfig() {
    return underlineConfig();
}

void FlatButton::enableUnderline() {
    if (!m_underline) {
        m_underline = engine::DrawNode::create();
        addChild(m_underline, 1);
    }
    requestLayout();
}

void FlatButton::setUnderlineOffsetY(float y) {
    m_underlineOffsetY = y;
    requestLayout();
}

void FlatButton::setUnderlineOffsetX(float x) {
    m_underlineOffsetX = x;
    requestLayout();
}

void FlatButton::drawUnderline(const engine::Color4B& color) {
    if (!m_underline || !m_label)
        return;
    // Lines add up in a draw node, so the old one has to go first.
    m_underline->clear();
    m_underline->setLineWidth(static_cast<float>(underlineEntry(0)));
    const engine::Vec2& position = m_label->getPosition();
    const float width = m_label->getContentSize().width * m_label->getScaleX();
    const float height = m_label->getContentSize().height * m_label->getScaleY();
    // The label's position is taken as its centre: at x 100 with a scaled width of 80 the line
    // runs from 60 to 140.
    float from = position.x - width / 2;
    float to = position.x + width / 2;
    // The line stretches to whichever side the icon is on: an icon 20 wide centred at 40 moves the
    // start from 60 to 30 and leaves the end at 140.
    if (m_icon && (m_underlineIncludesIcon || underlineEntry(3) == 1)) {
        const float half = m_icon->getContentSize().width * m_icon->getScaleX() / 2;
        from = std::min(from, m_icon->getPositionX() - half);
        to = std::max(to, m_icon->getPositionX() + half);
    }
    // An extension of 2 turns 30..140 into 28..142, while the horizontal offset shifts both ends
    // together.
    const float extension = static_cast<float>(underlineEntry(2));
    from += m_underlineOffsetX - extension;
    to += m_underlineOffsetX + extension;
    // Zero means unset: the button's own offset replaces the shared one rather than adding to it.
    // It counts from the label's bottom edge, and a positive value moves the line up.
    const float offset = m_underlineOffsetY != 0.0f ? m_underlineOffsetY : static_cast<float>(underlineEntry(1));
    const float y = position.y - height / 2 + offset;
    m_underline->drawLine({from, y}, {to, y}, engine::Color4F(color));
}

// Builds a hidden colour layer of the button's current size inside a clipping node with an empty
// stencil, which ensureClickMask fills later. When the mask exists already, the colour passed is
// ignored.
void FlatButton::enableBtnClickMask(const engine::Color4B& color) {
    if (m_clickMask) {
        requestLayout();
        return;
    }
    const engine::Size size = getContentSize();
    engine::LayerColor* layer = engine::LayerColor::create(color, size.width, size.height);
    layer->setName(kClickMaskLayerName);
    m_clickMask = engine::ClippingNode::create(engine::Node::create());
    m_clickMask->setAlphaThreshold(0.9f);
    m_clickMask->setContentSize(size);
    addChild(m_clickMask, 999);
    m_clickMask->addChild(layer);
    m_clickMask->setVisible(false);
    requestLayout();
}

// Rebuilds the stencil from fresh copies of the background and icon, since a node has one parent
// and the originals are on show in the button.
void FlatButton::ensureClickMask() {
    if (!m_clickMask)
        return;
    engine::Node* stencil = m_clickMask->getStencil();
    if (!stencil)
        stencil = engine::Node::create();
    stencil->removeAllChildren();
    // The sprite and its name are chosen by the same test, so the copy shows the picture whose
    // insets and placement it takes.
    engine::NineSliceSprite* source = m_pressedBackground ? m_pressedBackground : m_normalBackground;
    const std::string& sourceName = m_pressedBackground ? m_pressedBackgroundName : m_backgroundName;
    if (source) {
        if (engine::NineSliceSprite* shape = makeFrameOrFileNineSlice(sourceName, source->getCapInsets())) {
            copyNodePos(shape, source);
            stencil->addChild(shape);
        }
    }
    if (m_icon) {
        if (engine::Sprite* shape = makeFrameOrFileSprite(m_iconName)) {
            shape->setScale(m_iconScale);
            copyNodePos(shape, m_icon);
            stencil->addChild(shape);
        }
    }
    // Needed when the node had no stencil and a new one was made above.
    m_clickMask->setStencil(stencil);
}

// Two thumps of 0.4 s each, then the pause; with a pause of 1 a round lasts 1.8 s.
void FlatButton::runBeatAnim(float pause, int times) {
    // ScaleTo takes absolute targets, so they are multiplied by the scale at the time of the call:
    // a button at 0.5 peaks at 0.6 and returns to 0.5.
    const float s = getScale();
    auto* beat = engine::Sequence::create({
        engine::ScaleTo::create(0.16f, s * 1.2f),
        engine::ScaleTo::create(0.16f, s * 0.98f),
        engine::ScaleTo::create(0.08f, s),
        engine::ScaleTo::create(0.16f, s * 1.18f),
        engine::ScaleTo::create(0.16f, s * 0.98f),
        engine::ScaleTo::create(0.08f, s),
        engine::DelayTime::create(pause),
    });
    engine::Action* action = repeated(beat, times);
    action->setTag(kBeatActionTag);
    // Two beats at once would both set the scale, so the earlier one stops first. The new action
    // is not running yet, so sharing the tag does not stop it.
    stopActionByTag(kBeatActionTag);
    runAction(action);
}

// The targets are absolute: each pulse ends at scale 1, whatever the button had before. A cycle
// takes 0.5 s, two pulses of 0.33 s and 1.5 s, 2.66 s in all.
void FlatButton::enableAnimate() {
    auto* pulse = engine::Sequence::create({
        engine::ScaleTo::create(0.15f, 1.2f),
        engine::ScaleTo::create(0.15f, 0.95f),
        engine::ScaleTo::create(0.03f, 1.0f),
    });
    auto* cycle = engine::Sequence::create({
        engine::DelayTime::create(0.5f),
        engine::Repeat::create(pulse, 2),
        engine::DelayTime::create(1.5f),
    });
    runAction(engine::RepeatForever::create(cycle));
}

// Sweeps a light from left to right, clipped to the shape of the background, or of the icon when
// no background name is set. A background name whose picture cannot be made ends the call without
// trying the icon.
void FlatButton::runFlashAnim(const std::string& lightImage, float pause, int times) {
    engine::Node* shape = nullptr;
    if (!m_backgroundName.empty()) {
        const engine::Rect insets = m_normalBackground ? m_normalBackground->getCapInsets() : engine::Rect::ZERO;
        shape = makeFrameOrFileNineSlice(m_backgroundName, insets);
    } else if (!m_iconName.empty()) {
        shape = makeFrameOrFileSprite(m_iconName);
    }
    if (!shape)
        return;
    const engine::Size size = getContentSize();
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    const engine::Vec2 centre = (size.width == 0.0f && size.height == 0.0f)
                                    ? engine::Vec2(visible.width / 2, visible.height / 2)
                                    : engine::Vec2(size.width / 2, size.height / 2);
    shape->setContentSize(size);
    shape->setPosition(centre);

    // With the clipping node already there, the new shape replaces its stencil and the light keeps
    // its own picture, pause and count, so a repeated call does not stack a second light.
    if (auto* running = dynamic_cast<engine::ClippingNode*>(getChildByName(kFlashLightName))) {
        running->setStencil(shape);
        return;
    }
    // Without the light's picture there is nothing to sweep: no clipping node is left behind.
    engine::Sprite* light = makeFrameOrFileSprite(lightImage);
    if (!light)
        return;
    engine::ClippingNode* clip = engine::ClippingNode::create(shape);
    clip->setAlphaThreshold(0.5f);
    clip->setInverted(false);
    clip->setCascadeOpacityEnabled(true);
    clip->setName(kFlashLightName);
    // One above the click mask's 999, so the light draws over it.
    addChild(clip, 1000);
    clip->addChild(light);

    const float lightWidth = light->getContentSize().width;
    // The light's width is added at both ends so that it starts and stops out of sight: 50 wide on
    // a button 200 wide at scale 1, it goes from -50 to 250, a distance of 300.
    const float distance = 2 * lightWidth + size.width * getScaleX();
    light->setPosition(centre);
    light->stopAllActions();
    light->setPositionX(-lightWidth);
    // The time grows with the distance, which keeps the speed equal on wide and narrow buttons:
    // 300 takes 0.24 s. Place returns the light to the left before the pause, so it waits outside
    // the shape.
    auto* sweep = engine::Sequence::create({
        engine::MoveBy::create(distance * 0.0008f, engine::Vec2(distance, 0.0f)),
        engine::Place::createWithX(-lightWidth),
        engine::DelayTime::create(pause),
    });
    light->runAction(repeated(sweep, times));
}

}  // namespace zorvan
