#pragma once

#include "engine/render/NineSliceSprite.h"

#include <string>

namespace zorvan {

/// A nine-slice background that wraps its first child with insets, within an optional minimum and maximum
/// size, shrinking the child when it does not fit. Only the first child is sized and placed. Laid out
/// lazily: before drawing when the settings or the first child's size changed, and on a size query.
class Padding : public engine::NineSliceSprite {
public:
    Padding() = default;

    /// Without a picture. Made through zorvan::make / zorvan::create.
    bool init() override;
    /// From a cached sprite frame with those cap insets.
    bool init(const std::string& frameName, const engine::Rect& capInsets);
    void setBackground(const std::string& frameName, const engine::Rect& capInsets);

    /// x = left, y = bottom, width = right, height = top.
    void setPadding(const engine::Rect& padding);
    /// (0, 0): none.
    void setMinSize(const engine::Size& size);
    /// (0, 0): none; a zero component has no limit.
    void setMaxSize(const engine::Size& size);
    [[nodiscard]] const engine::Rect& getPadding() const { return m_padding; }

    void requestLayout() { m_layoutDirty = true; }
    /// Dirty, or the first child's size changed since the last pass.
    [[nodiscard]] bool isLayoutDirty() const;
    /// The first child's content size, (0, 0) without children.
    [[nodiscard]] engine::Size getChildContentSize() const;

    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    using engine::NineSliceSprite::addChild;
    /// Runs a due layout pass first.
    [[nodiscard]] const engine::Size& getContentSize() const override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               std::uint32_t parentFlags) override;

private:
    void doLayout();

    bool m_layingOut = false;
    bool m_layoutDirty = false;
    engine::Rect m_padding;
    engine::Size m_minSize;
    engine::Size m_maxSize;
    engine::Size m_lastChildSize;
};

}  // namespace zorvan
