#pragma once

#include "engine/events/Touch.h"
#include "engine/ui/Layout.h"

#include <cstdint>
#include <vector>

namespace engine {

/// A clipped viewport over a larger inner container that the player drags, with inertia, bouncing at
/// the edges, automatic scrolls and jumps. Children added to the view go into the inner container.
/// Defaults: anchor (0, 0), vertical, touch on, clipping on, bouncing off, inertia on, scroll bar on.
///
/// Every move of the inner container (drag, inertia, bounce, automatic scroll, jumps, the realignment
/// after setInnerContainerSize) passes through moveInnerContainer(); subclasses override it to follow
/// the content, calling the base to move it. setInnerContainerPosition() is the plain setter underneath
/// and does not pass the hook, so the hook may use it.
///
/// A touch that a descendant widget claims reaches the view through interceptTouchEvent(): once the drag
/// along the view's direction passes the child-focus cancel distance (7/160 inch by default, measured in
/// pixels through the GL view scale and the device DPI), the descendant's press is cancelled and the
/// view scrolls.
class ScrollView : public Layout {
public:
    enum class Direction { None, Vertical, Horizontal, Both };

    static constexpr float kDefaultChildFocusCancelOffsetInInch = 7.0f / 160.0f;
    static constexpr float kBounceBackDuration = 0.3f;
    static constexpr float kInertiaDuration = 0.8f;
    /// An auto-hiding scroll bar shows while the content moves and this long after.
    static constexpr float kScrollBarAutoHideTime = 0.2f;

    /// Returns an autoreleased scroll view, or nullptr if init() failed.
    static ScrollView* create();

    virtual void setDirection(Direction direction) { m_direction = direction; }
    [[nodiscard]] Direction getDirection() const { return m_direction; }

    /// The container that holds the content; it belongs to the view.
    [[nodiscard]] Layout* getInnerContainer() const { return m_innerContainer; }
    /// At least the view's size. A changed size puts the content's top-left corner at the view's
    /// top-left corner, through moveInnerContainer().
    void setInnerContainerSize(const Size& size);
    [[nodiscard]] const Size& getInnerContainerSize() const;
    /// The plain setter: no bounds, no hook.
    void setInnerContainerPosition(const Vec2& position);
    [[nodiscard]] const Vec2& getInnerContainerPosition() const;
    /// The layout type of the inner container (the view itself places nothing but the container).
    void setLayoutType(Type type) override;

    void setBounceEnabled(bool enabled) { m_bounceEnabled = enabled; }
    [[nodiscard]] bool isBounceEnabled() const { return m_bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { m_inertiaEnabled = enabled; }
    [[nodiscard]] bool isInertiaScrollEnabled() const { return m_inertiaEnabled; }

    // --- Scroll bar: a bar along the right edge (vertical) and one along the bottom (horizontal), each
    // drawn as a quad when the content is longer than the view on that axis. The offset is from the
    // bottom-right corner to the bar's centre line and its near end.
    void setScrollBarEnabled(bool enabled) { m_scrollBarEnabled = enabled; }
    [[nodiscard]] bool isScrollBarEnabled() const { return m_scrollBarEnabled; }
    void setScrollBarColor(const Color3B& color) { m_scrollBarColor = color; }
    [[nodiscard]] const Color3B& getScrollBarColor() const { return m_scrollBarColor; }
    void setScrollBarOpacity(std::uint8_t opacity) { m_scrollBarOpacity = opacity; }
    [[nodiscard]] std::uint8_t getScrollBarOpacity() const { return m_scrollBarOpacity; }
    void setScrollBarAutoHideEnabled(bool enabled) { m_scrollBarAutoHide = enabled; }
    [[nodiscard]] bool isScrollBarAutoHideEnabled() const { return m_scrollBarAutoHide; }
    void setScrollBarWidth(float width) { m_scrollBarWidth = width; }
    [[nodiscard]] float getScrollBarWidth() const { return m_scrollBarWidth; }
    void setScrollBarPositionFromCorner(const Vec2& offset) { m_scrollBarPositionFromCorner = offset; }
    [[nodiscard]] const Vec2& getScrollBarPositionFromCorner() const { return m_scrollBarPositionFromCorner; }

    /// Moves the content by deltaMove over that time, slowing down towards the end when attenuated. The
    /// destination is kept inside the bounds; a new scroll, a touch or a jump stops it.
    void startAutoScroll(const Vec2& deltaMove, float seconds, bool attenuated = true);
    void stopAutoScroll();
    [[nodiscard]] bool isAutoScrolling() const { return m_autoScrolling; }

    // --- Jumps: immediate, inside the bounds, through moveInnerContainer().
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    /// Puts the inner container at that position, kept inside the bounds.
    void jumpToDestination(const Vec2& innerPosition);

    void setChildFocusCancelOffsetInInch(float inches) { m_childFocusCancelOffsetInInch = inches; }
    [[nodiscard]] float getChildFocusCancelOffsetInInch() const { return m_childFocusCancelOffsetInInch; }

    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    /// The inner container's children.
    [[nodiscard]] const std::vector<Node*>& getContentChildren() const;

    void setContentSize(const Size& size) override;
    using Node::setContentSize;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    void update(float dt) override;
    /// Draws the scroll bars after the content.
    void visit(Renderer& renderer, const AffineTransform& parentTransform, std::uint32_t parentFlags) override;

    /// The drag from the touch's start to its current location along this view's direction, in inches.
    [[nodiscard]] float dragDistanceInInch(const Touch* touch) const;

protected:
    ScrollView() = default;
    bool init() override;
    void doLayout() override {}
    [[nodiscard]] bool highlightFollowsTouch() const override { return false; }
    /// Makes the inner container during init(); subclasses may supply their own kind.
    virtual Layout* createInnerContainer();

    /// The one place the inner container moves. Overrides call the base, then follow the new position.
    virtual void moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack);

    // --- The scroll logic of one touch, in view-space terms.
    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);

    /// The move that would bring the content back inside the bounds (zero when it is inside).
    [[nodiscard]] Vec2 outOfBoundaryOffset() const;
    /// The inner position nearest to `position` that keeps the content inside the bounds.
    [[nodiscard]] Vec2 clampToBounds(const Vec2& position) const;
    /// Starts a bounce back when bouncing is on and the content is outside the bounds.
    bool startBounceBackIfNeeded();
    /// Starts an automatic scroll without keeping the destination inside the bounds.
    void startAutoScrollUnclamped(const Vec2& deltaMove, float seconds, bool attenuated);
    /// Called when an automatic scroll (inertia, bounce, or one asked for) reaches its end.
    virtual void onAutoScrollFinished() {}
    [[nodiscard]] bool isDragging() const { return m_dragging; }
    /// The drag's velocity in view units per second from the latest moves.
    [[nodiscard]] Vec2 releaseVelocity() const;

private:
    struct MoveSample {
        Vec2 delta;
        float time = 0.0f;
    };
    [[nodiscard]] Vec2 constrainToDirection(const Vec2& delta) const;

    Layout* m_innerContainer = nullptr;  // a child of the view, which retains it
    Direction m_direction = Direction::Vertical;
    bool m_bounceEnabled = false;
    bool m_inertiaEnabled = true;
    float m_childFocusCancelOffsetInInch = kDefaultChildFocusCancelOffsetInInch;

    bool m_scrollBarEnabled = true;
    Color3B m_scrollBarColor{52, 65, 87};
    std::uint8_t m_scrollBarOpacity = 100;
    bool m_scrollBarAutoHide = true;
    float m_scrollBarWidth = 4.0f;
    Vec2 m_scrollBarPositionFromCorner{20.0f, 20.0f};

    bool m_dragging = false;
    RefPtr<Touch> m_interceptedTouch;  // the descendant's touch being followed, if any
    float m_clockTime = 0.0f;          // running time of this view, for drag velocity
    float m_lastMoveTime = -1.0e9f;
    std::vector<MoveSample> m_samples;

    bool m_autoScrolling = false;
    Vec2 m_autoStart;
    Vec2 m_autoDelta;
    float m_autoDuration = 0.0f;
    float m_autoElapsed = 0.0f;
    bool m_autoAttenuated = true;
};

}  // namespace engine
