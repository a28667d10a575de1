/*
 * Implements the tree that scenes are built from: child ownership, drawing order, transforms,
 * inherited opacity and colour, and the enter and exit calls. A parent holds a reference to each
 * child, while the child has a plain pointer back. The sorted child list and the local transform
 * are caches, marked dirty by changes and rebuilt when next read; opacity and colour are instead
 * pushed down the tree at once. Actions, timers and event listeners live in the director's
 * services, are paused by onExit(), resumed by onEnter() and removed at the latest by the
 * destructor.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <numbers>

namespace engine {
namespace {

std::uint64_t g_arrivalCounter = 0;
// Goes up with each change to children or z order in any tree. Comparing it with a remembered
// value tells whether keys from getDrawingOrderKey() may be out of date.
std::uint64_t g_drawingOrderStamp = 0;

/// The child lists of the visits in progress, one per depth. A visit walks a copy, because a child's
/// visit (a lazy layout) may add or remove children of the nodes above it; the lists stay allocated
/// between frames, so the copy costs no allocation. References into a deque survive its growth.
std::deque<std::vector<Node*>> g_visitLists;
std::size_t g_visitDepth = 0;

/// How many siblings ahead the visit asks for a node's memory: one node's visit is shorter than a wait for
/// memory, so asking for the next one only is too late in a scene larger than the caches.
constexpr std::size_t kPrefetchAhead = 4;

/// Asks for the first cache lines of a node, where its own members and those of a small subclass lie.
void prefetchNode(const Node* node) {
    // Six steps of 64 bytes reach the first 384 bytes. A prefetch is only a hint and does not
    // fault, so a node smaller than that does no harm.
    const auto* bytes = reinterpret_cast<const char*>(node);
    for (int line = 0; line < 6; ++line) __builtin_prefetch(bytes + 64 * line);
}

// Borrows the list at the current depth for one scope and hands it back on destruction. Nested
// visits take deeper slots and end first, so the depth works as a stack; a copy would lower it
// twice, hence no copying.
class VisitList {
public:
    explicit VisitList(const std::vector<Node*>& children) {
        if (g_visitDepth == g_visitLists.size())
            g_visitLists.emplace_back();
        m_list = &g_visitLists[g_visitDepth++];
        m_list->assign(children.begin(), children.end());
    }
    ~VisitList() {
        m_list->clear();
        --g_visitDepth;
    }
    VisitList(const VisitList&) = delete;
    VisitList& operator=(const VisitList&) = delete;

    [[nodiscard]] const std::vector<Node*>& nodes() const { return *m_list; }

private:
    std::vector<Node*>* m_list = nullptr;
};

/// Runs `call` on each node of a copy of a child list, each retained meanwhile: a call may add, remove or
/// release children, and the caller decides whether a child that has left in the meantime still counts.
template <class Call>
void forEachRetained(std::vector<Node*> children, Call call) {
    // All are retained before the first call, because that call may already release a later
    // sibling.
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        call(child);
        child->release();
    }
}

}  // namespace

Node* Node::create() {
    auto* node = new Node();
    return finishCreate(node, node->init());
}

Node::Node() = default;

// Asks current() and not shared(), which would build a new director for a node that dies after the
// last one.
Node::~Node() {
    // Whatever was started on this node dies with it, so nothing in the engine dangles.
    if (Director* director = Director::current()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    std::vector<Node*> children;
    children.swap(m_children);
    m_sortedChildren.clear();
    if (!children.empty())
        ++g_drawingOrderStamp;
    for (Node* child : children) {
        // A child held by someone else outlives this node, so its pointer back must be cleared
        // before the reference goes.
        child->m_parent = nullptr;
        child->release();
    }
}

bool Node::init() {
    return true;
}

Scheduler* Node::getScheduler() const {
    return Director::shared()->getScheduler();
}

ActionManager* Node::getActionManager() const {
    return Director::shared()->getActionManager();
}

EventDispatcher* Node::getEventDispatcher() const {
    return Director::shared()->getEventDispatcher();
}

// ---------------------------------------------------------------- children

void Node::addChild(Node* child) {
    ENGINE_CHECK(child, "Node", "addChild: child is null");
    addChild(child, child->m_localZOrder, child->m_name);
}

void Node::addChild(Node* child, int localZOrder) {
    ENGINE_CHECK(child, "Node", "addChild: child is null");
    addChild(child, localZOrder, child->m_name);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    ENGINE_CHECK(child, "Node", "addChild: child is null");
    addChildHelper(child, localZOrder, tag, std::string(), true);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    ENGINE_CHECK(child, "Node", "addChild: child is null");
    addChildHelper(child, localZOrder, kInvalidTag, name, false);
}

// The addChild overloads end here. `setTag` picks the identifier to store: when true the tag is
// set and the child's name stays, when false the name is set and the tag stays, and the other
// argument is ignored.
void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
    ENGINE_CHECK(child, "Node", "addChild: child is null");
    ENGINE_CHECK(child->m_parent == nullptr, "Node", "addChild: child already has a parent");
    ENGINE_CHECK(child != this, "Node", "addChild: a node cannot be its own child");
    // The parent check above does not catch a cycle, because the root of this tree has no parent
    // either. A cycle would make upward walks such as getScene() endless.
    for (const Node* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        ENGINE_CHECK(ancestor != child, "Node", "addChild: child is an ancestor");
    }
    child->retain();
    m_children.push_back(child);
    m_sortedChildrenDirty = true;
    ++g_drawingOrderStamp;
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = ++g_arrivalCounter;
    if (setTag) {
        child->m_tag = tag;
    } else {
        child->m_name = name;
    }
    // Brings the inherited values up to date at once; 255 and white are the neutral factors passed
    // when this node does not cascade.
    child->updateDisplayedOpacity(m_cascadeOpacity ? m_displayedOpacity : 255);
    child->updateDisplayedColor(m_cascadeColor ? m_displayedColor : Color3B::WHITE);
    // Done last, so the callbacks see a fully linked child. Under a node that is not running, the
    // child enters later, from that node's own onEnter().
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // Keep the child alive through its exit callbacks, which may drop the last other reference.
    RefPtr<Node> keep(child);
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    // The exit hooks may have changed the list; find the child again.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    // If a callback has already detached the child, that nested call also released the parent's
    // reference, and going on would release it twice.
    if (it == m_children.end())
        return;
    (void)index;
    m_children.erase(it);
    // Taking a child out keeps the others' order, so the sorted list only loses it.
    if (!m_sortedChildrenDirty) {
        if (auto sorted = std::find(m_sortedChildren.begin(), m_sortedChildren.end(), child);
            sorted != m_sortedChildren.end())
            m_sortedChildren.erase(sorted);
    }
    ++g_drawingOrderStamp;
    child->m_parent = nullptr;
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::WHITE);
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child)
        return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    detachChild(child, static_cast<std::size_t>(it - m_children.begin()), cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    forEachRetained(m_children, [this, cleanup](Node* child) {
        if (child->m_parent == this)
            removeChild(child, cleanup);
    });
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

std::vector<Node*> Node::getSortedChildren() const {
    return sortedChildren();
}

// Rebuilds the order and the slots only after a change. Equal z values keep the order of
// m_children, which is the order of adding, because the sort is stable.
const std::vector<Node*>& Node::sortedChildren() const {
    if (!m_sortedChildrenDirty)
        return m_sortedChildren;
    m_sortedChildrenDirty = false;
    m_sortedChildren.assign(m_children.begin(), m_children.end());
    std::stable_sort(m_sortedChildren.begin(), m_sortedChildren.end(),
                     [](const Node* a, const Node* b) { return a->m_localZOrder < b->m_localZOrder; });
    // Children get even slots and this node an odd one, placed after the children with negative z.
    // For z values -1, 0 and 2 the children get 0, 4 and 6 and the node 3; with just two negative
    // ones they get 0 and 2 and the node 5.
    std::uint32_t slot = 0;
    bool ownSlotGiven = false;
    m_ownSlot = 1;
    for (Node* child : m_sortedChildren) {
        if (child->m_localZOrder >= 0 && !ownSlotGiven) {
            m_ownSlot = slot + 1;
            slot += 2;
            ownSlotGiven = true;
        }
        child->m_slotInParent = slot;
        slot += 2;
    }
    if (!ownSlotGiven)
        m_ownSlot = slot + 1;
    return m_sortedChildren;
}

// Fills `key` with the slots from the root down to this node, closed by its own slot, and returns
// the root. Under one root, comparing keys element by element gives the visiting order: a root
// with key {3} comes before its childless child at slot 4, whose key is {4, 1}. Global z plays no
// part.
Node* Node::getDrawingOrderKey(std::vector<std::uint32_t>& key) const {
    key.clear();
    sortedChildren();  // settles this node's own slot
    key.push_back(m_ownSlot);
    const Node* node = this;
    for (; node->m_parent; node = node->m_parent) {
        node->m_parent->sortedChildren();
        key.push_back(node->m_slotInParent);
    }
    std::reverse(key.begin(), key.end());
    return const_cast<Node*>(node);
}

std::uint64_t Node::getDrawingOrderStamp() {
    return g_drawingOrderStamp;
}

// Looks at direct children only and returns the one added first when several share the tag.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children) {
        if (child->m_tag == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_children) {
        if (child->m_name == name)
            return child;
    }
    return nullptr;
}

// Walks to the root; null when that root is not a Scene, as in a subtree not yet added to one.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->m_parent) node = node->m_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// ---------------------------------------------------------------- geometry

void Node::setPosition(const Vec2& position) {
    m_position = position;
    markTransformDirty();
}

void Node::applyPosition(const Vec2& position) {
    m_position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    const Size& size = getContentSize();
    return {m_anchorPoint.x * size.width, m_anchorPoint.y * size.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    markTransformDirty();
}

const Size& Node::getContentSize() const {
    return m_contentSize;
}

void Node::setScale(float scale) {
    m_scaleX = scale;
    m_scaleY = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    m_scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    m_rotation = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    m_visible = visible;
}

void Node::setLocalZOrder(int z) {
    if (z == m_localZOrder)
        return;  // equal z keeps arrival order, so nothing moves
    m_localZOrder = z;
    ++g_drawingOrderStamp;
    if (m_parent)
        m_parent->m_sortedChildrenDirty = true;
}

void Node::setGlobalZOrder(float z) {
    // Compares bits, not values: setting the same NaN again counts as no change, while 0.0 and
    // -0.0 count as different.
    if (std::bit_cast<std::uint32_t>(z) == std::bit_cast<std::uint32_t>(m_globalZOrder))
        return;
    m_globalZOrder = z;
    ++g_drawingOrderStamp;
}

// Returns the cached matrix unless a setter marked it dirty or the anchor moved. When the anchor
// is ignored for the position it counts as zero, so rotation and scale also pivot about the
// content's origin.
AffineTransform Node::getNodeToParentTransform() const {
    // The anchor is asked for every time: a subclass's content size may change without a setter call.
    const Vec2 anchor = m_ignoreAnchorPointForPosition ? Vec2::ZERO : getAnchorPointInPoints();
    if (!m_transformDirty &&
        std::bit_cast<std::uint64_t>(anchor) == std::bit_cast<std::uint64_t>(m_localTransformAnchor))
        return m_localTransform;
    // parent <- translate(position) * rotate(clockwise) * scale * translate(-anchor)
    const double radians = static_cast<double>(m_rotation) * std::numbers::pi / 180.0;
    // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, which takes (1, 0) to (0,
    // -1): a clockwise turn with y pointing up.
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    AffineTransform t;
    t.a = cosine * m_scaleX;
    t.b = -sine * m_scaleX;
    t.c = sine * m_scaleY;
    t.d = cosine * m_scaleY;
    // Chosen so that the anchor lands on m_position: a 100 x 50 node with anchor (0.5, 0.5) at
    // (200, 100), unrotated and unscaled, gets tx = 150 and ty = 75.
    t.tx = m_position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = m_position.y - (t.b * anchor.x + t.d * anchor.y);
    m_localTransform = t;
    m_localTransformAnchor = anchor;
    m_transformDirty = false;
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Measured from the anchor point instead of the content's origin; convertToWorldSpaceAR() adds the
// same offset back, so the two undo each other.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    const Size& size = getContentSize();
    return getNodeToParentTransform().applyToRect(Rect(0, 0, size.width, size.height));
}

// ---------------------------------------------------------------- opacity and colour

void Node::setOpacity(std::uint8_t opacity) {
    m_realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateCascadeOpacity() {
    std::uint8_t parentOpacity = 255;
    if (m_parent && m_parent->isCascadeOpacityEnabled())
        parentOpacity = m_parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    // Starts from m_realOpacity each time, so rounding does not build up over repeated updates.
    // 128 under a parent of 128 gives 16384 / 255 = 64, and a parent of 255 leaves the value as it
    // is.
    m_displayedOpacity = static_cast<std::uint8_t>(static_cast<unsigned>(m_realOpacity) * parentOpacity / 255u);
    if (m_cascadeOpacity) {
        for (Node* child : m_children) child->updateDisplayedOpacity(m_displayedOpacity);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (m_cascadeOpacity == enabled)
        return;
    m_cascadeOpacity = enabled;
    // Switching off passes 255, which removes the factor the children had inherited; their own
    // opacity is kept apart in m_realOpacity.
    for (Node* child : m_children) child->updateDisplayedOpacity(enabled ? m_displayedOpacity : 255);
}

void Node::setColor(const Color3B& color) {
    m_realColor = color;
    updateCascadeColor();
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (m_parent && m_parent->isCascadeColorEnabled())
        parentColor = m_parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    m_displayedColor.r = static_cast<std::uint8_t>(m_realColor.r * parentColor.r / 255);
    m_displayedColor.g = static_cast<std::uint8_t>(m_realColor.g * parentColor.g / 255);
    m_displayedColor.b = static_cast<std::uint8_t>(m_realColor.b * parentColor.b / 255);
    if (m_cascadeColor) {
        for (Node* child : m_children) child->updateDisplayedColor(m_displayedColor);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (m_cascadeColor == enabled)
        return;
    m_cascadeColor = enabled;
    for (Node* child : m_children) child->updateDisplayedColor(enabled ? m_displayedColor : Color3B::WHITE);
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    ENGINE_CHECK(action, "Node", "runAction: action is null", nullptr);
    // On a node that is not running the action is added paused; resume() in onEnter() sets it
    // going. The timers below are added in the same way.
    getActionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---------------------------------------------------------------- timers

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat count of 0 makes this a single call after `delay`.
    getScheduler()->schedule(std::move(callback), this, 0.0f, 0, delay, !m_running, key, this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    getScheduler()->schedule(std::move(callback), this, interval, Scheduler::kRepeatForever, 0.0f, !m_running, key,
                             this);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, !m_running, key, this);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    getScheduler()->scheduleUpdate(this, 0, !m_running);
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

void Node::update(float /*dt*/) {}

// ---------------------------------------------------------------- life cycle

void Node::onEnter() {
    // Set and resumed before the callback and the children, so that whatever they add to this node
    // starts unpaused and enters at once.
    m_running = true;
    resume();
    if (m_onEnterCallback)
        m_onEnterCallback();
    // The copy is taken after the callback. A child added by the callback has already entered
    // through addChildHelper(), so the m_running test keeps it from entering twice.
    forEachRetained(m_children, [this](Node* child) {
        if (child->m_parent == this && !child->m_running)
            child->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachRetained(m_children, [this](Node* child) {
        if (child->m_parent == this)
            child->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachRetained(m_children, [this](Node* child) {
        if (child->m_parent == this)
            child->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    // The callback runs first, while the node still counts as running and its timers and actions
    // are not yet paused.
    if (m_onExitCallback) {
        // Copy: the callback may replace itself.
        auto callback = m_onExitCallback;
        callback();
    }
    // Pausing rather than removing lets a scene that was covered by a push carry on when it enters
    // again.
    pause();
    m_running = false;
    forEachRetained(m_children, [this](Node* child) {
        if (child->m_parent == this && child->m_running)
            child->onExit();
    });
}

// Removes actions and timers for good, here and in the whole subtree, so a node that is added
// again starts without them. Event listeners are left to the destructor.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachRetained(m_children, [](Node* child) { child->cleanup(); });
}

// Touches this node only; children are paused by their own onExit().
void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---------------------------------------------------------------- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, std::uint32_t parentFlags) {
    if (!m_visible)
        return;
    visitChildrenAndDraw(renderer, parentTransform * getNodeToParentTransform(), parentFlags);
}

void Node::visitChildrenAndDraw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    if (m_children.empty()) {
        draw(renderer, transform, flags);
        return;
    }
    // A child added during the walk is not in the copy, so this walk does not reach it.
    const VisitList list(sortedChildren());
    const std::vector<Node*>& sorted = list.nodes();
    const std::size_t count = sorted.size();
    // Fills the lead of four; after that each visit asks for one more. Of ten children, visiting
    // number 0 asks for number 4 and visiting number 5 for number 9.
    for (std::size_t k = 0; k < kPrefetchAhead && k < count; ++k) prefetchNode(sorted[k]);
    // Siblings are visited one after another, so a later one's memory is asked for while this one is
    // drawn: in a large scene, waiting for each node to come from memory is most of the visit.
    auto visitChild = [&](std::size_t i) {
        if (i + kPrefetchAhead < count)
            prefetchNode(sorted[i + kPrefetchAhead]);
        sorted[i]->visit(renderer, transform, flags);
    };
    std::size_t i = 0;
    // Children with negative z are drawn before this node and the rest after it, matching the
    // slots in sortedChildren(): z values -1, 0 and 2 give child, node, child, child.
    for (; i < count && sorted[i]->m_localZOrder < 0; ++i) visitChild(i);
    draw(renderer, transform, flags);
    for (; i < count; ++i) visitChild(i);
}

void Node::draw(Renderer& /*renderer*/, const AffineTransform& /*transform*/, std::uint32_t /*flags*/) {}

}  // namespace engine
