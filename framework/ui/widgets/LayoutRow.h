#pragma once

#include "engine/scene/Node.h"

#include <vector>

namespace zorvan {

/// A plain node whose children, already placed left to right, are mirrored horizontally when the current
/// language is written right to left and the row follows it: each child's right edge goes where the mirror
/// image of its left edge falls. In a left-to-right language nothing moves and the row stays dirty, so a
/// later switch of language still mirrors it. A child added after the mirroring is mirrored on its own at
/// the next pass; the children mirrored before are not flipped back.
class LayoutRow : public engine::Node {
public:
    LayoutRow() = default;

    /// Follows right-to-left languages. Made through zorvan::make / zorvan::create.
    bool init() override;
    bool init(bool followRtl);

    void requestLayout() { m_layoutDirty = true; }
    /// Dirty, in a right-to-left language and following it.
    [[nodiscard]] bool isLayoutDirty() const;
    [[nodiscard]] bool isFollowRtl() const { return m_followRtl; }

    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    using engine::Node::addChild;
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               std::uint32_t parentFlags) override;

private:
    void doLayout();

    bool m_layoutDirty = false;
    bool m_followRtl = true;
    std::vector<const engine::Node*> m_mirrored;  // children already mirrored; dropped when removed
};

}  // namespace zorvan
