#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"

#include <cmath>

namespace engine {

Size layoutSizeOf(const Node* node) {
    const Size& size = node->getContentSize();
    return {size.width * std::fabs(node->getScaleX()), size.height * std::fabs(node->getScaleY())};
}

Vec2 layoutAnchorOf(const Node* node) {
    return node->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : node->getAnchorPoint();
}

Layout* Layout::create() {
    auto* layout = new Layout();
    if (!layout->init()) {
        delete layout;
        return nullptr;
    }
    layout->autorelease();
    return layout;
}

bool Layout::init() {
    if (!Widget::init())
        return false;
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::setLayoutType(Type type) {
    if (type == m_layoutType)
        return;
    m_layoutType = type;
    requestDoLayout();
}

void Layout::forceDoLayout() {
    m_layoutDirty = true;
    layoutIfDirty();
}

void Layout::layoutIfDirty() const {
    // Size queries are const but may have to settle a pending pass first; a pass that asks for its own
    // size must not start another one.
    auto* self = const_cast<Layout*>(this);
    if (!self->isLayoutDirty() || self->m_inLayout)
        return;
    self->m_inLayout = true;
    self->m_layoutDirty = false;
    self->doLayout();
    self->m_inLayout = false;
}

void Layout::addChild(Node* child, int localZOrder, int tag) {
    Widget::addChild(child, localZOrder, tag);
    requestDoLayout();
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
    Widget::addChild(child, localZOrder, name);
    requestDoLayout();
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    requestDoLayout();
}

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    requestDoLayout();
}

void Layout::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    requestDoLayout();
}

const Size& Layout::getContentSize() const {
    layoutIfDirty();
    return Widget::getContentSize();
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform, std::uint32_t parentFlags) {
    if (!isVisible())
        return;
    layoutIfDirty();
    if (!m_clippingEnabled) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    DrawCommand begin;
    begin.kind = DrawCommand::Kind::ClipBegin;
    begin.node = this;
    begin.transform = parentTransform * getNodeToParentTransform();
    begin.rect = Rect(Vec2::ZERO, Widget::getContentSize());
    begin.clipRegion = begin.transform.applyToRect(begin.rect);
    begin.globalZOrder = getGlobalZOrder();
    renderer.addCommand(begin);
    Widget::visit(renderer, parentTransform, parentFlags);
    DrawCommand end = begin;
    end.kind = DrawCommand::Kind::ClipEnd;
    renderer.addCommand(end);
}

void Layout::doLayout() {
    switch (m_layoutType) {
        case Type::Absolute:
            break;
        case Type::Vertical:
            doVerticalLayout();
            break;
        case Type::Horizontal:
            doHorizontalLayout();
            break;
        case Type::Relative:
            doRelativeLayout();
            break;
    }
}

void Layout::doVerticalLayout() {
    const Size& area = Widget::getContentSize();
    float top = area.height;
    for (Node* child : getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (!widget)
            continue;
        const Margin m = widget->getMargin();
        const LayoutParameter* p = widget->getLayoutParameter();
        const auto gravity = p ? p->gravity : LayoutParameter::Gravity::None;
        const Size size = layoutSizeOf(widget);
        const Vec2 anchor = layoutAnchorOf(widget);
        float x = m.left + size.width * anchor.x;
        if (gravity == LayoutParameter::Gravity::Right) {
            x = area.width - m.right - size.width * (1.0f - anchor.x);
        } else if (gravity == LayoutParameter::Gravity::CenterHorizontal) {
            x = (area.width - size.width) * 0.5f + size.width * anchor.x + m.left - m.right;
        }
        const float y = top - m.top - size.height * (1.0f - anchor.y);
        widget->setPosition(Vec2(x, y));
        top -= m.top + size.height + m.bottom;
    }
}

void Layout::doHorizontalLayout() {
    const Size& area = Widget::getContentSize();
    float left = 0.0f;
    for (Node* child : getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (!widget)
            continue;
        const Margin m = widget->getMargin();
        const LayoutParameter* p = widget->getLayoutParameter();
        const auto gravity = p ? p->gravity : LayoutParameter::Gravity::None;
        const Size size = layoutSizeOf(widget);
        const Vec2 anchor = layoutAnchorOf(widget);
        const float x = left + m.left + size.width * anchor.x;
        float y = area.height - m.top - size.height * (1.0f - anchor.y);
        if (gravity == LayoutParameter::Gravity::Bottom) {
            y = m.bottom + size.height * anchor.y;
        } else if (gravity == LayoutParameter::Gravity::CenterVertical) {
            y = (area.height - size.height) * 0.5f + size.height * anchor.y + m.bottom - m.top;
        }
        widget->setPosition(Vec2(x, y));
        left += m.left + size.width + m.right;
    }
}

void Layout::doRelativeLayout() {
    using Align = LayoutParameter::Align;
    const Size& area = Widget::getContentSize();
    for (Node* child : getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (!widget)
            continue;
        const LayoutParameter* p = widget->getLayoutParameter();
        if (!p || p->align == Align::None)
            continue;
        const Margin& m = p->margin;
        const Size size = layoutSizeOf(widget);
        const Vec2 anchor = layoutAnchorOf(widget);
        const float leftX = m.left + size.width * anchor.x;
        const float centerX = (area.width - size.width) * 0.5f + size.width * anchor.x + m.left - m.right;
        const float rightX = area.width - m.right - size.width * (1.0f - anchor.x);
        const float topY = area.height - m.top - size.height * (1.0f - anchor.y);
        const float centerY = (area.height - size.height) * 0.5f + size.height * anchor.y + m.bottom - m.top;
        const float bottomY = m.bottom + size.height * anchor.y;
        Vec2 position;
        switch (p->align) {
            case Align::TopLeft:
                position = {leftX, topY};
                break;
            case Align::TopCenter:
                position = {centerX, topY};
                break;
            case Align::TopRight:
                position = {rightX, topY};
                break;
            case Align::CenterLeft:
                position = {leftX, centerY};
                break;
            case Align::Center:
                position = {centerX, centerY};
                break;
            case Align::CenterRight:
                position = {rightX, centerY};
                break;
            case Align::BottomLeft:
                position = {leftX, bottomY};
                break;
            case Align::BottomCenter:
                position = {centerX, bottomY};
                break;
            case Align::BottomRight:
                position = {rightX, bottomY};
                break;
            case Align::None:
                continue;
        }
        widget->setPosition(position);
    }
}

}  // namespace engine
