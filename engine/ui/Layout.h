#pragma once

#include "engine/ui/Widget.h"

namespace engine {

/// A widget that places its widget children: absolute (positions left alone, the default), a vertical
/// list from the top edge down, a horizontal list from the left edge rightwards, or relative to its own
/// edges. Defaults: anchor (0, 0), touch off, clipping off.
///
/// The layout is lazy: changes mark it dirty and doLayout() runs in the next visit, when the content size
/// is asked for, or at once through forceDoLayout(). Lists start from the container's current size and
/// honour each child's margin, anchor point and scale; children that are not widgets keep their place.
class Layout : public Widget {
public:
    enum class Type { Absolute, Vertical, Horizontal, Relative };

    /// Returns an autoreleased layout, or nullptr if init() failed.
    static Layout* create();

    virtual void setLayoutType(Type type);
    [[nodiscard]] Type getLayoutType() const { return m_layoutType; }

    /// Marks the layout dirty; the pass runs at the next visit or size query.
    void requestDoLayout() { m_layoutDirty = true; }
    /// Runs the pass now, dirty or not.
    void forceDoLayout();
    [[nodiscard]] virtual bool isLayoutDirty() const { return m_layoutDirty; }

    /// Clipping limits both drawing and touches to the content rectangle.
    virtual void setClippingEnabled(bool enabled) { m_clippingEnabled = enabled; }
    [[nodiscard]] bool isClippingEnabled() const override { return m_clippingEnabled; }

    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setContentSize(const Size& size) override;
    using Node::setContentSize;
    /// Runs a pending layout pass first.
    [[nodiscard]] const Size& getContentSize() const override;

    void visit(Renderer& renderer, const AffineTransform& parentTransform, std::uint32_t parentFlags) override;

protected:
    Layout() = default;
    bool init() override;

    /// The layout pass; overrides may replace it. Called with the dirty flag already cleared.
    virtual void doLayout();
    /// Runs doLayout() when the layout is dirty.
    void layoutIfDirty() const;
    void onChildLayoutChanged() override { requestDoLayout(); }
    /// Clears the flag without laying out (for subclasses that lay out something else).
    void clearLayoutDirty() { m_layoutDirty = false; }

    void doVerticalLayout();
    void doHorizontalLayout();
    void doRelativeLayout();

private:
    Type m_layoutType = Type::Absolute;
    bool m_layoutDirty = true;
    bool m_clippingEnabled = false;
    bool m_inLayout = false;
};

/// A child's size after its scale, and its anchor as the layouts use it (0 when the anchor is ignored).
Size layoutSizeOf(const Node* node);
Vec2 layoutAnchorOf(const Node* node);

}  // namespace engine
