/*
 * Mirrors a row's children for right-to-left languages just before the row is drawn. Adding a
 * child marks the row dirty, and the next visit runs doLayout if the language and the row's
 * setting call for it. The list of mirrored children ensures that a further pass does not flip a
 * child back.
 */
#include "framework/ui/widgets/LayoutRow.h"

#include "engine/scene/Director.h"
#include "framework/ui/text/Localization.h"

#include <algorithm>

namespace zorvan {

bool LayoutRow::init() {
    return init(true);
}

bool LayoutRow::init(bool followRtl) {
    m_followRtl = followRtl;
    return engine::Node::init();
}

bool LayoutRow::isLayoutDirty() const {
    return m_layoutDirty && m_followRtl && isRtlLang();
}

void LayoutRow::addChild(engine::Node* child, int localZOrder, int tag) {
    engine::Node::addChild(child, localZOrder, tag);
    m_layoutDirty = true;
}

void LayoutRow::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    engine::Node::addChild(child, localZOrder, name);
    m_layoutDirty = true;
}

void LayoutRow::removeChild(engine::Node* child, bool cleanup) {
    // The list holds bare pointers, so a removed child must leave it: added again, or replaced by
    // a new node at the same address, it would otherwise be skipped.
    m_mirrored.erase(std::remove(m_mirrored.begin(), m_mirrored.end(), child), m_mirrored.end());
    engine::Node::removeChild(child, cleanup);
}

void LayoutRow::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
                      std::uint32_t parentFlags) {
    if (isLayoutDirty())
        doLayout();
    engine::Node::visit(renderer, parentTransform, parentFlags);
}

void LayoutRow::doLayout() {
    // Mirroring needs a width, so a row without a size takes that of its nearest sized ancestor,
    // or the visible area when there is none.
    if (getContentSize().width == 0.0f && getContentSize().height == 0.0f) {
        engine::Size size = engine::Director::shared()->getVisibleSize();
        for (const engine::Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
            const engine::Size& ancestorSize = ancestor->getContentSize();
            if (ancestorSize.width != 0.0f || ancestorSize.height != 0.0f) {
                size = ancestorSize;
                break;
            }
        }
        setContentSize(size);
    }
    const float width = getContentSize().width;
    for (engine::Node* child : getChildren()) {
        if (std::find(m_mirrored.begin(), m_mirrored.end(), child) != m_mirrored.end())
            continue;
        const bool ignoresAnchor = child->isIgnoreAnchorPointForPosition();
        const float anchorX = ignoresAnchor ? 0.0f : child->getAnchorPoint().x;
        const float anchorY = ignoresAnchor ? 0.0f : child->getAnchorPoint().y;
        // The left edge is worked out from the anchor: in a row 300 wide, a child 50 wide at x 45
        // with anchor 0.5 has its left edge at 20. With the anchor moved to 1, position 280 puts
        // its right edge 20 from the row's right side.
        const float left = child->getPositionX() - child->getContentSize().width * child->getScaleX() * anchorX;
        child->setAnchorPoint({1.0f, anchorY});
        child->setPositionX(width - left);
        m_mirrored.push_back(child);
    }
    m_layoutDirty = false;
}

}  // namespace zorvan
