#pragma once

#include "engine/ui/ScrollView.h"

#include <nlohmann/json_fwd.hpp>

namespace zorvan {

/// The scroll view of the layout element "ScrollView": configured from the element, optionally sizing its
/// inner container from its children, and sharing each drag with the nearest enclosing EmbedScrollView
/// (a horizontal strip inside a vertical page): the drag goes to whichever of the two first sees it move
/// its child-focus-cancel distance along its own direction.
class EmbedScrollView : public engine::ScrollView {
public:
    EmbedScrollView() = default;
    ~EmbedScrollView() override;

    /// Bouncing on, scroll bar off, then the attributes "autoInnerSize", "size", "innerSize",
    /// "innerPosition", "dir" and "layout". Made through zorvan::make / zorvan::create.
    virtual bool init(const nlohmann::json& element);

    [[nodiscard]] bool isAutoInnerSize() const { return m_autoInnerSize; }
    void setAutoInnerSize(bool enabled);
    /// The nearest EmbedScrollView ancestor while this view is on the stage, else nullptr.
    [[nodiscard]] EmbedScrollView* getParentScrollView() const { return m_parentScrollView; }
    /// Whether this touch's phases still go to the parent view (turned off once this view took the drag).
    [[nodiscard]] bool isPropagatingToParent() const { return m_propagate; }
    /// Whether the parent view took this touch's drag: this view then stops scrolling until the touch ends.
    [[nodiscard]] bool hasYieldedToParent() const { return m_yielded; }
    /// Hands a phase to the parent view when there is one and the propagate flag is on.
    void propagateTouchEvent(TouchEventType type, engine::Widget* sender, engine::Touch* touch);

    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    using engine::ScrollView::addChild;
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void onEnter() override;
    void onExit() override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               std::uint32_t parentFlags) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void interceptTouchEvent(TouchEventType type, engine::Widget* sender, engine::Touch* touch) override;

protected:
    /// After the base's move: a drag past the child-focus-cancel distance along this view's direction
    /// keeps the rest of the touch from the parent view.
    void handleMoveLogic(engine::Touch* touch) override;

private:
    void handToParent(TouchEventType type, engine::Widget* sender, engine::Touch* touch);
    /// Whether the drag of that touch has gone past this view's distance along its own direction.
    [[nodiscard]] bool takesDrag(const engine::Touch* touch) const;
    void resetHandOver();
    void updateAutoInnerSize();

    EmbedScrollView* m_parentScrollView = nullptr;  // an ancestor, set only while on the stage
    bool m_autoInnerSize = false;
    bool m_innerSizeDirty = false;
    bool m_propagate = true;
    bool m_yielded = false;
};

}  // namespace zorvan
