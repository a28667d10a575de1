/*
 * Wraps the first child in a background by computing one size from the child, the insets and the
 * limits, then placing the child inside it. Setters and both addChild overloads only raise a dirty
 * flag; the work waits until a size query or a draw calls doLayout. That pass remembers the child
 * size it used, so a later draw can notice a resized child without being told. A second flag marks
 * a running pass and keeps size queries made during it from starting another.
 */
#include "framework/ui/widgets/Padding.h"

#include <algorithm>
#include <limits>

namespace zorvan {

bool Padding::init() {
    return engine::NineSliceSprite::init();
}

bool Padding::init(const std::string& frameName, const engine::Rect& capInsets) {
    return initWithSpriteFrameName(frameName, capInsets);
}

void Padding::setBackground(const std::string& frameName, const engine::Rect& capInsets) {
    (void)setSpriteFrameName(frameName, capInsets);
}

void Padding::setPadding(const engine::Rect& padding) {
    m_padding = padding;
    m_layoutDirty = true;
}

void Padding::setMinSize(const engine::Size& size) {
    m_minSize = size;
    m_layoutDirty = true;
}

void Padding::setMaxSize(const engine::Size& size) {
    m_maxSize = size;
    m_layoutDirty = true;
}

engine::Size Padding::getChildContentSize() const {
    const auto& children = getChildren();
    return children.empty() ? engine::Size::ZERO : children.front()->getContentSize();
}

// The flag covers changed settings and children; the comparison covers a child that resized
// itself, which raises no flag here.
bool Padding::isLayoutDirty() const {
    return m_layoutDirty || getChildContentSize() != m_lastChildSize;
}

// The flag is needed even if the new first child is as big as the last one measured: the size
// comparison would see no change and the child would never be placed.
void Padding::addChild(engine::Node* child, int localZOrder, int tag) {
    engine::NineSliceSprite::addChild(child, localZOrder, tag);
    m_layoutDirty = true;
}

void Padding::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    engine::NineSliceSprite::addChild(child, localZOrder, name);
    m_layoutDirty = true;
}

const engine::Size& Padding::getContentSize() const {
    // A query made while doLayout runs gets the base class's current size instead of recursing.
    // Only the flag is tested here, so a child that resized itself is picked up by the next visit.
    if (m_layoutDirty && !m_layingOut)
        const_cast<Padding*>(this)->doLayout();
    return engine::NineSliceSprite::getContentSize();
}

void Padding::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
                    std::uint32_t parentFlags) {
    // Laying out must come before the base visit, so that this frame is drawn with the new size
    // and child position.
    if (isLayoutDirty() && !m_layingOut)
        doLayout();
    engine::NineSliceSprite::visit(renderer, parentTransform, parentFlags);
}

void Padding::doLayout() {
    const engine::Size child = getChildContentSize();
    if (!m_layoutDirty && child == m_lastChildSize)
        return;
    m_layingOut = true;
    m_lastChildSize = child;
    float left = m_padding.origin.x;
    float bottom = m_padding.origin.y;
    float right = m_padding.size.width;
    float top = m_padding.size.height;
    engine::Size size(left + right + child.width, bottom + top + child.height);
    // The maximum cuts the size but not the insets, so the child's space pays for it: insets of 10
    // and a child of 100 give 120, and a maximum of 100 leaves 80 for the child.
    if (m_maxSize != engine::Size::ZERO) {
        if (m_maxSize.width > 0.0f && m_maxSize.width < size.width)
            size.width = m_maxSize.width;
        if (m_maxSize.height > 0.0f && m_maxSize.height < size.height)
            size.height = m_maxSize.height;
    }
    // Applied after the maximum, so the minimum wins when they conflict. Half of the missing
    // length goes to each inset, which leaves the child's space as it was: from 120 to 160, insets
    // of 10 become 30 and the space stays 100.
    if (m_minSize != engine::Size::ZERO) {
        if (size.width < m_minSize.width) {
            const float extra = (m_minSize.width - size.width) / 2;
            size.width = m_minSize.width;
            left += extra;
            right += extra;
        }
        if (size.height < m_minSize.height) {
            const float extra = (m_minSize.height - size.height) / 2;
            size.height = m_minSize.height;
            bottom += extra;
            top += extra;
        }
    }
    setContentSize(size);
    if (!getChildren().empty()) {
        engine::Node* first = getChildren().front();
        const engine::Size space(size.width - left - right, size.height - bottom - top);
        float scale = 1.0f;
        if (child.width > space.width || child.height > space.height) {
            // A zero side of the child sets no limit on the scale.
            constexpr float kNoLimit = std::numeric_limits<float>::max();
            const float byWidth = child.width > 0.0f ? space.width / child.width : kNoLimit;
            const float byHeight = child.height > 0.0f ? space.height / child.height : kNoLimit;
            // One factor for both axes keeps the proportions, and the tighter side decides: a
            // child of 100 in a space of 80 gets 0.8. With both child sides zero there is no limit
            // and the scale is left alone.
            if (std::min(byWidth, byHeight) < kNoLimit) {
                scale = std::min(byWidth, byHeight);
                first->setScale(scale);
            }
        }
        const engine::Vec2& anchor = first->getAnchorPoint();
        // Puts the child's lower left corner at the insets whatever its anchor: left 10, width
        // 100, scale 0.8 and anchor 0.5 give x = 10 + 40 = 50.
        first->setPosition(left + anchor.x * child.width * scale, bottom + anchor.y * child.height * scale);
    }
    m_layingOut = false;
    m_layoutDirty = false;
}

}  // namespace zorvan
