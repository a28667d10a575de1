/*
 * Sizes a bubble to its label, places it beside a target and fades it in and out. showOn first
 * joins the target's scene, then runs the layout, because placement and clamping need the final
 * size. Positions are worked out in world coordinates and converted to the scene's at the end. The
 * touch listener lives from onEnter to onExit, so the removal that ends dismiss also takes it
 * down.
 */
#include "framework/ui/widgets/TextBubble.h"

#include "engine/actions/ActionGroups.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/PropertyActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/ui/text/LabelFactory.h"

#include <algorithm>

namespace pkui {
namespace {

constexpr const char* kBubbleFrame = "pkui/widget/bubble_name.png";
constexpr const char* kArrowPicture = "pkui/widget/bubble_name_arrow.png";

}  // namespace

TextBubble::~TextBubble() {
    // Gives back the reference taken in onEnter when onExit has not already done so.
    if (m_touchListener)
        m_touchListener->release();
}

bool TextBubble::init(const std::string& text, float fontSize) {
    if (!initWithSpriteFrameName(kBubbleFrame, engine::Rect(21, 21, 1, 1)))
        return false;
    m_label = zorvan::makeBoldLabel(this, text, fontSize, engine::Color4B(255, 255, 255, 255));
    if (m_label)
        m_label->setHorizontalAlignment(engine::TextHAlignment::Center);
    if ((m_arrow = engine::createSpriteFromFrameOrFile(kArrowPicture)))
        addChild(m_arrow);
    // Lets the fades in display and dismiss reach the label and the arrow as well.
    setCascadeOpacityEnabled(true);
    return true;
}

void TextBubble::setMaxWidth(float width) {
    m_maxWidth = width;
    m_layoutDirty = true;
}

void TextBubble::setMargin(const engine::Margin& margin) {
    m_margin = margin;
    m_layoutDirty = true;
}

void TextBubble::forceDoLayout() {
    m_layoutDirty = true;
    doLayout();
}

// Does nothing until a setter or forceDoLayout marks the layout as due.
void TextBubble::doLayout() {
    if (!m_layoutDirty)
        return;
    m_layoutDirty = false;
    engine::Size text = m_label ? m_label->getContentSize() : engine::Size::ZERO;
    if (m_label && m_maxWidth > 0.0f) {
        // The limit covers the whole bubble, so the margins come off first: a maximum of 200 with
        // side margins of 20 wraps a text 300 wide at 160, while one 100 wide keeps its width.
        const float width = std::min(text.width, m_maxWidth - m_margin.left - m_margin.right);
        m_label->setDimensions(width, m_label->getDimensions().height);
        text = m_label->getContentSize();
    }
    setContentSize({text.width + m_margin.left + m_margin.right, text.height + m_margin.top + m_margin.bottom});
    if (m_label)
        m_label->setPosition(m_margin.left + text.width / 2, m_margin.bottom + text.height / 2);
}

void TextBubble::showOn(engine::Node* target, AlignPosition side) {
    engine::Scene* scene = target ? target->getScene() : nullptr;
    if (!scene)
        return;
    // A node can have only one parent, so a bubble that is already shown must leave before it is
    // added again.
    if (getParent())
        removeFromParentAndCleanup(false);
    scene->addChild(this, kZOrder);
    doLayout();

    const engine::Size targetSize = target->getContentSize();
    const float bubbleWidth = getContentSize().width * getScaleX();
    const float bubbleHeight = getContentSize().height * getScaleY();
    const float arrowHeight = m_arrow ? m_arrow->getContentSize().height * m_arrow->getScaleY() : 0.0f;
    const float o = m_arrowOffset;
    engine::Vec2 centre;
    engine::Vec2 arrow;
    float arrowRotation = 0.0f;
    // The arrow picture is used unturned above the target, and the other sides rotate it. With
    // offset 0 the arrow's centre lies half its height outside the bubble's edge. A positive
    // offset moves it up for kTop and kBottom, and to the left for kRight and kLeft.
    switch (side) {
        case kTop: {
            const engine::Vec2 p = target->convertToWorldSpace({targetSize.width / 2, targetSize.height});
            centre = {p.x, p.y + bubbleHeight / 2 + 8};
            arrow = {bubbleWidth / 2, o - arrowHeight / 2};
            break;
        }
        case kBottom: {
            const engine::Vec2 p = target->convertToWorldSpace({targetSize.width / 2, 0});
            centre = {p.x, p.y - bubbleHeight / 2 - 8};
            arrow = {bubbleWidth / 2, bubbleHeight + o + arrowHeight / 2};
            arrowRotation = 180.0f;
            break;
        }
        case kRight: {
            const engine::Vec2 p = target->convertToWorldSpace({targetSize.width, targetSize.height / 2});
            centre = {p.x + bubbleWidth / 2 + 16, p.y};
            arrow = {-arrowHeight / 2 - o, bubbleHeight / 2};
            arrowRotation = 90.0f;
            break;
        }
        case kLeft:
        default: {
            const engine::Vec2 p = target->convertToWorldSpace({0, targetSize.height / 2});
            centre = {p.x - bubbleWidth / 2 - 16, p.y};
            arrow = {bubbleWidth + arrowHeight / 2 - o, bubbleHeight / 2};
            arrowRotation = -90.0f;
            break;
        }
    }

    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    // In a visible width of 800 with right margin 10, a bubble 200 wide centred at 750 moves to
    // 690. The arrow's x then grows by 60, from 100 to 160, which is still 750 on the screen. The
    // left margin is tested first, so it wins when the bubble is too wide for both.
    if (side == kTop || side == kBottom) {
        const float half = bubbleWidth / 2;
        float x = centre.x;
        if (x - half < m_margin.left)
            x = m_margin.left + half;
        else if (x + half > visible.width - m_margin.right)
            x = visible.width - half - m_margin.right;
        arrow.x -= x - centre.x;  // the arrow keeps pointing at the target
        centre.x = x;
    } else {
        const float half = bubbleHeight / 2;
        if (centre.y - half < m_margin.bottom)
            centre.y = m_margin.bottom + half;
        else if (centre.y + half > visible.height - m_margin.top)
            centre.y = visible.height - half - m_margin.top;
    }
    setPosition(scene->convertToNodeSpace(centre));
    if (m_arrow) {
        m_arrow->setRotation(arrowRotation);
        m_arrow->setPosition(arrow);
    }
    display();
}

void TextBubble::display() {
    setOpacity(0);
    runAction(engine::FadeIn::create(0.1f));
}

void TextBubble::dismiss() {
    if (m_dismissing)
        return;
    // Further touches during the fade return above and do not restart it.
    m_dismissing = true;
    // A fade-in still running would work against the fade-out on the same opacity.
    stopAllActions();
    runAction(engine::Sequence::create({engine::FadeOut::create(0.1f), engine::RemoveSelf::create()}));
}

void TextBubble::onEnter() {
    NineSliceSprite::onEnter();
    if (!m_touchListener) {
        m_touchListener = engine::EventListenerTouchOneByOne::create();
        // create returns an autoreleased listener, so the member needs its own reference to use it
        // after this frame.
        m_touchListener->retain();
        m_touchListener->setSwallowTouches(false);
        m_touchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            if (m_dismissOnTouch)
                dismiss();
            return false;  // the touch goes on to whatever lies below
        };
    }
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener, this);
}

void TextBubble::onExit() {
    if (m_touchListener) {
        // Taken off the dispatcher before the reference goes. Clearing the pointer lets the next
        // onEnter build a new listener and keeps the destructor from releasing twice.
        getEventDispatcher()->removeEventListener(m_touchListener);
        m_touchListener->release();
        m_touchListener = nullptr;
    }
    NineSliceSprite::onExit();
}

}  // namespace pkui
