#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

/// A node in the scene graph. Children are retained; the parent is not.
///
/// Order: the child list keeps arrival order (layouts match children by position). Drawing, touch
/// priority and framework look-ups use a stable sort by local z, so for equal z the later-added child
/// is drawn on top. Global z counts before all of that.
///
/// Actions and timers started on a node that is not running wait until it enters; leaving without
/// clean-up pauses them; clean-up stops them.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Returns an autoreleased node, or nullptr if init() failed.
    static Node* create();

    ~Node() override;

    // --- Children. The four add forms funnel into the (z, tag) and (z, name) forms.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);

    /// Children in arrival order.
    [[nodiscard]] const std::vector<Node*>& getChildren() const { return m_children; }
    [[nodiscard]] std::size_t getChildrenCount() const { return m_children.size(); }
    /// Children stably sorted by local z: drawing order, bottom first.
    [[nodiscard]] std::vector<Node*> getSortedChildren() const;
    /// Where this node is drawn in its root's tree: fills `key` so that, for two nodes under one root, the
    /// one drawn first has the lexicographically smaller key (negative-z children, then the node, then the
    /// other children, each list in stable local-z order). Returns the root.
    Node* getDrawingOrderKey(std::vector<std::uint32_t>& key) const;
    /// Changes whenever any node gains or loses a child or changes its local or global z, so that an order
    /// computed from the tree can be kept until then.
    [[nodiscard]] static std::uint64_t getDrawingOrderStamp();
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] Node* getChildByName(const std::string& name) const;
    [[nodiscard]] Node* getParent() const { return m_parent; }
    /// The scene this node is in, or nullptr.
    [[nodiscard]] Scene* getScene() const;

    // --- Identity.
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    [[nodiscard]] const std::string& getName() const { return m_name; }

    // --- Geometry.
    /// Virtual so that subclasses can record positions set by callers; move actions use applyPosition.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    /// The non-virtual path used by actions and the engine's own moves.
    void applyPosition(const Vec2& position);
    [[nodiscard]] const Vec2& getPosition() const { return m_position; }
    [[nodiscard]] float getPositionX() const { return m_position.x; }
    [[nodiscard]] float getPositionY() const { return m_position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    [[nodiscard]] const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    /// Anchor in points of the content size (through the virtual getter).
    [[nodiscard]] Vec2 getAnchorPointInPoints() const;
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    /// Every size query of the engine goes through this getter.
    [[nodiscard]] virtual const Size& getContentSize() const;

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    /// The X scale; meaningful when both axes are equal.
    [[nodiscard]] float getScale() const { return m_scaleX; }
    [[nodiscard]] float getScaleX() const { return m_scaleX; }
    [[nodiscard]] float getScaleY() const { return m_scaleY; }

    /// Degrees, clockwise-positive with y up.
    virtual void setRotation(float degrees);
    [[nodiscard]] float getRotation() const { return m_rotation; }

    virtual void setVisible(bool visible);
    [[nodiscard]] bool isVisible() const { return m_visible; }

    virtual void setLocalZOrder(int z);
    [[nodiscard]] int getLocalZOrder() const { return m_localZOrder; }
    virtual void setGlobalZOrder(float z);
    [[nodiscard]] float getGlobalZOrder() const { return m_globalZOrder; }
    /// Arrival stamp given when the node was last added to a parent.
    [[nodiscard]] std::uint64_t getOrderOfArrival() const { return m_orderOfArrival; }

    /// Axis-aligned box in the parent's space.
    [[nodiscard]] Rect getBoundingBox() const;

    [[nodiscard]] AffineTransform getNodeToParentTransform() const;
    [[nodiscard]] AffineTransform getParentToNodeTransform() const;
    [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
    [[nodiscard]] AffineTransform getWorldToNodeTransform() const;
    [[nodiscard]] Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// As above, relative to the anchor point.
    [[nodiscard]] Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- Opacity and colour. Displayed = own x parent's displayed / 255 when the parent cascades.
    virtual void setOpacity(std::uint8_t opacity);
    [[nodiscard]] std::uint8_t getOpacity() const { return m_realOpacity; }
    [[nodiscard]] std::uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    /// Hook: the displayed opacity changed because this node or an ancestor changed.
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }

    virtual void setColor(const Color3B& color);
    [[nodiscard]] const Color3B& getColor() const { return m_realColor; }
    [[nodiscard]] const Color3B& getDisplayedColor() const { return m_displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    [[nodiscard]] bool isCascadeColorEnabled() const { return m_cascadeColor; }

    // --- Actions.
    /// Starts an action on this node. It takes its first step at the next director step.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;

    // --- Timers, keyed per node. Re-scheduling a key replaces the earlier timer.
    /// Fires once after `delay` seconds of running time (a delay of 0 fires at the next step).
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    /// Fires every `interval` seconds (0: every step), first after one interval.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    /// Fires repeat + 1 times, the first after delay + interval.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key);
    [[nodiscard]] bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    /// Calls update(dt) every step while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // --- Life cycle. Overrides call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    /// Fires the exit callback, pauses this node's work, then lets the children exit.
    virtual void onExit();
    /// Stops actions and timers of this node and its subtree.
    virtual void cleanup();
    [[nodiscard]] bool isRunning() const { return m_running; }
    /// One slot: a later set replaces the earlier callback. Fired at the start of the base onExit.
    void setOnExitCallback(std::function<void()> callback) { m_onExitCallback = std::move(callback); }
    void setOnEnterCallback(std::function<void()> callback) { m_onEnterCallback = std::move(callback); }

    /// Pauses or resumes this node's actions, timers and listeners (not its children's).
    void pause();
    void resume();

    // --- Drawing. visit() runs every step, headless too.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, std::uint32_t parentFlags);
    /// Emits this node's own draw commands; the base draws nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags);

    /// The current director's services (looked up on each call, so a node never holds a stale one).
    [[nodiscard]] Scheduler* getScheduler() const;
    [[nodiscard]] ActionManager* getActionManager() const;
    [[nodiscard]] EventDispatcher* getEventDispatcher() const;

protected:
    Node();
    virtual bool init();

    /// The shared insertion both add funnels end in.
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void updateCascadeOpacity();
    void updateCascadeColor();
    /// The body of every visit once the node's transform is known: the children below local z 0, this
    /// node's draw, then the other children. The children visited are those at the start of the call.
    void visitChildrenAndDraw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags);

    std::vector<Node*> m_children;  // retained, arrival order
    Node* m_parent = nullptr;       // weak: the parent owns us

private:
    /// The children in drawing order, sorted again only after a child was added or a child's local z changed.
    const std::vector<Node*>& sortedChildren() const;
    /// The position, rotation, scale and anchor changed: the local transform is built again when next asked.
    void markTransformDirty() { m_transformDirty = true; }

    // The members the visit reads for every node come first, so that it touches few cache lines per node.
    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    // The local transform, built lazily in the visit: repeated setter calls in one frame cost one rebuild. It
    // also depends on the content size through a virtual getter, so the anchor in points it was built with
    // is kept to compare.
    mutable AffineTransform m_localTransform;
    mutable Vec2 m_localTransformAnchor;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    bool m_ignoreAnchorPointForPosition = false;
    bool m_visible = true;
    mutable bool m_transformDirty = true;
    mutable bool m_sortedChildrenDirty = false;
    int m_localZOrder = 0;
    float m_globalZOrder = 0.0f;
    std::uint8_t m_realOpacity = 255;
    std::uint8_t m_displayedOpacity = 255;
    Color3B m_realColor = Color3B::WHITE;
    Color3B m_displayedColor = Color3B::WHITE;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;
    bool m_running = false;
    // Drawing slots, set when the parent sorts: even ones for children (below or above the parent's own
    // odd slot); a removal leaves gaps, which keep the order.
    mutable std::uint32_t m_slotInParent = 0;
    mutable std::uint32_t m_ownSlot = 1;
    mutable std::vector<Node*> m_sortedChildren;  // weak copies of m_children's pointers

    std::uint64_t m_orderOfArrival = 0;
    int m_tag = kInvalidTag;
    std::string m_name;
    std::function<void()> m_onExitCallback;
    std::function<void()> m_onEnterCallback;
};

}  // namespace engine
