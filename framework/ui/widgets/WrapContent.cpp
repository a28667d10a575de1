/*
 * Fits a list to its children: the engine's layout places them, then doLayout() measures from the
 * first widget to the last, sets the container's length and stretches the background over it.
 * init(), setWidth() and setHeight() choose the direction and fix the other dimension, leaving 0
 * in the open one for doLayout() to replace.
 */
#include "framework/ui/widgets/WrapContent.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/scene/Director.h"
#include "framework/ui/widgets/WidgetPictures.h"

namespace zorvan {

bool WrapContent::init() {
    if (!engine::Layout::init())
        return false;
    setLayoutType(Type::Vertical);
    setContentSize({engine::Director::shared()->getVisibleSize().width, 0.0f});
    return true;
}

void WrapContent::setWidth(float width) {
    setLayoutType(Type::Vertical);
    setContentSize({width, 0.0f});
}

void WrapContent::setHeight(float height) {
    setLayoutType(Type::Horizontal);
    setContentSize({0.0f, height});
}

void WrapContent::setBackground(const std::string& name, const engine::Rect& capInsets) {
    // The old picture goes first, so there is at most one; if the new one cannot be made, the
    // container is left without any.
    if (m_background)
        m_background->removeFromParentAndCleanup(true);
    m_background = makeFrameOrFileNineSlice(name, capInsets);
    if (m_background)
        addChild(m_background, -1);
}

engine::Widget* WrapContent::getFirstWidget() const {
    for (engine::Node* child : getChildren()) {
        if (auto* widget = dynamic_cast<engine::Widget*>(child))
            return widget;
    }
    return nullptr;
}

engine::Widget* WrapContent::getLastWidget() const {
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto* widget = dynamic_cast<engine::Widget*>(*it))
            return widget;
    }
    return nullptr;
}

void WrapContent::doLayout() {
    engine::Layout::doLayout();
    engine::Widget* first = getFirstWidget();
    engine::Widget* last = getLastWidget();
    // Checking the first is enough: both searches look for the same type among the same children,
    // so they fail together.
    if (!first)
        return;
    // The qualified Widget calls here and below skip virtual dispatch, so no override of the size
    // methods runs in the middle of the layout.
    const engine::Size current = engine::Widget::getContentSize();
    const engine::Size firstSize = engine::layoutSizeOf(first);
    const engine::Size lastSize = engine::layoutSizeOf(last);
    const engine::Vec2 firstAnchor = engine::layoutAnchorOf(first);
    const engine::Vec2 lastAnchor = engine::layoutAnchorOf(last);
    if (getLayoutType() == Type::Vertical) {
        // The far edges count from the anchor's far side, so children anchored at a corner measure right too.
        const float top = first->getPositionY() + firstSize.height * (1.0f - firstAnchor.y);
        const float bottom = last->getPositionY() - lastSize.height * lastAnchor.y;
        // With top -10, bottom -100 and margins 10 and 5 the height is 90 + 15 = 105. The shift
        // below is 5 + 100 = 105, which puts the last widget's bottom at 5 and the first one's top
        // at 95, 10 under the upper edge.
        const float height = top - bottom + first->getMargin().top + last->getMargin().bottom;
        engine::Widget::setContentSize({current.width, height});
        // Up so that the last widget's bottom margin ends at y = 0.
        const float shift = last->getMargin().bottom - bottom;
        for (engine::Node* child : getChildren()) {
            // The background is left out because it is centred on the final size further down.
            if (child != m_background)
                child->setPositionY(child->getPositionY() + shift);
        }
    } else if (getLayoutType() == Type::Horizontal) {
        const float left = first->getPositionX() - firstSize.width * firstAnchor.x;
        const float right = last->getPositionX() + lastSize.width * (1.0f - lastAnchor.x);
        const engine::Margin firstMargin = first->getMargin();
        const engine::Margin lastMargin = last->getMargin();
        // From left 10 to right 210 with margins 10 and 20 the width is 230; the children are not
        // shifted in this direction.
        engine::Widget::setContentSize({right - left + firstMargin.left + lastMargin.right, current.height});
    }
    if (m_background) {
        const engine::Size size = engine::Widget::getContentSize();
        m_background->setContentSize(size);
        m_background->setPosition(size.width / 2, size.height / 2);
    }
    // Comes last, so a dirty mark set by the size and position changes above does not ask for
    // another pass.
    clearLayoutDirty();
}

}  // namespace zorvan
