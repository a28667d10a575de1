/*
 * Keeps an ordered list of items next to the scroll view's inner container, sizes that container
 * to fit them and places them in a row or column. Additions are recorded by the list itself;
 * removals come back from the container through itemRemoved() or allItemsRemoved(), so m_items
 * follows them whichever call started them. Both ways end in itemsChanged(), which marks the
 * layout dirty and calls the hook for subclasses. The jump and view queries settle a pending
 * layout before they read any item's box.
 */
#include "engine/ui/ListView.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

/// Where an item's anchor goes across the list, between `low` and `high` (padding and margins already
/// taken off): against the edge its gravity names, else centred.
float placeAcross(bool toLow, bool toHigh, float low, float high, float size, float anchor) {
    // Since the margins are already inside low and high, they move a centred item by half their
    // difference: low 10 and high 100 put its middle at 55.
    if (toLow)
        return low + size * anchor;
    if (toHigh)
        return high - size * (1.0f - anchor);
    return (low + high - size) * 0.5f + size * anchor;
}

}  // namespace

/// The list's inner container: tells the list of every removal, whoever asks for it.
class ListView::ItemContainer : public Layout {
public:
    static ItemContainer* create(ListView* owner) {
        auto* container = new ItemContainer(owner);
        return finishCreate(container, container->init());
    }

    void removeChild(Node* child, bool cleanup) override {
        // The removal may drop the last reference to the child, which is still needed below for
        // getParent() and itemRemoved().
        RefPtr<Node> keep(child);
        Layout::removeChild(child, cleanup);
        // A child that still has this parent was not taken out, so the list must keep it.
        if (m_owner && child && child->getParent() != this)
            m_owner->itemRemoved(child);
    }
    void removeAllChildrenWithCleanup(bool cleanup) override {
        Layout::removeAllChildrenWithCleanup(cleanup);
        if (m_owner)
            m_owner->allItemsRemoved();
    }
    // The container places nothing, so a changed item margin or size has to reach the list, whose
    // pass uses it.
    void onChildLayoutChanged() override {
        Layout::onChildLayoutChanged();
        if (m_owner)
            m_owner->requestDoLayout();
    }
    void detachOwner() { m_owner = nullptr; }

private:
    explicit ItemContainer(ListView* owner) : m_owner(owner) {}

    ListView* m_owner = nullptr;  // weak: the list owns this container and detaches itself first
};

ListView* ListView::create() {
    auto* view = new ListView();
    return finishCreate(view, view->init());
}

// The base destructors run after m_items is gone and may still remove children from the container;
// without the detach those removals would call into a destroyed list. The cast gives null when
// there is no container yet.
ListView::~ListView() {
    if (auto* container = dynamic_cast<ItemContainer*>(getInnerContainer()))
        container->detachOwner();
}

bool ListView::init() {
    return ScrollView::init();
}

// The destructor finds the container by this type, and the removal reports depend on it, so an
// override must keep both working.
Layout* ListView::createInnerContainer() {
    return ItemContainer::create(this);
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    ENGINE_CHECK(child && !child->getParent(), "ui", "ListView::addChild: child is null or has a parent");
    ScrollView::addChild(child, localZOrder, tag);
    // Only a child that really went into the inner container becomes an item; one placed elsewhere
    // is left out of the layout.
    if (child->getParent() != getInnerContainer())
        return;
    m_items.pushBack(child);
    itemsChanged();
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    ENGINE_CHECK(child && !child->getParent(), "ui", "ListView::addChild: child is null or has a parent");
    ScrollView::addChild(child, localZOrder, name);
    if (child->getParent() != getInnerContainer())
        return;
    m_items.pushBack(child);
    itemsChanged();
}

void ListView::pushBackCustomItem(Node* item) {
    addChild(item);
}

void ListView::insertCustomItem(Node* item, std::size_t index) {
    ENGINE_CHECK(item && !item->getParent(), "ui", "ListView::insertCustomItem: item is null or has a parent");
    // Calls the base directly because the list's own addChild() would append the item at the end.
    // Position in the list comes from m_items alone, not from the container's child order, and the
    // item's z order and name are passed on unchanged.
    ScrollView::addChild(item, item->getLocalZOrder(), item->getName());
    if (item->getParent() != getInnerContainer())
        return;
    m_items.insert(index, item);
    itemsChanged();
}

void ListView::removeItem(std::size_t index) {
    // m_items is not touched here: the entry goes when the container reports the removal.
    if (Node* item = m_items.at(index))
        removeChild(item, true);
}

void ListView::removeLastItem() {
    // On an empty list size() - 1 would wrap round to the largest index.
    if (!m_items.empty())
        removeItem(m_items.size() - 1);
}

void ListView::removeAllItems() {
    removeAllChildrenWithCleanup(true);
}

long ListView::getIndex(const Node* item) const {
    auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : static_cast<long>(it - m_items.begin());
}

void ListView::itemRemoved(Node* child) {
    // The container also reports nodes that were never items; those change nothing and must not
    // trigger the hook.
    if (!m_items.contains(child))
        return;
    m_items.eraseObject(child);
    itemsChanged();
}

void ListView::allItemsRemoved() {
    if (m_items.empty())
        return;
    m_items.clear();
    itemsChanged();
}

// The layout is marked dirty before the hook runs, so a hook that asks for sizes or positions gets
// a fresh pass over the new list.
void ListView::itemsChanged() {
    requestDoLayout();
    onItemListChanged();
}

void ListView::setItemsMargin(float margin) {
    m_itemsMargin = margin;
    requestDoLayout();
}

void ListView::setPadding(float left, float top, float right, float bottom) {
    m_padding = Margin(left, top, right, bottom);
    requestDoLayout();
}

void ListView::setGravity(Gravity gravity) {
    m_gravity = gravity;
    requestDoLayout();
}

void ListView::setDirection(Direction direction) {
    ScrollView::setDirection(direction);
    requestDoLayout();
}

// A change may mark only the container, so either flag counts. The inner container must exist by
// the time this is called.
bool ListView::isLayoutDirty() const {
    return Layout::isLayoutDirty() || getInnerContainer()->isLayoutDirty();
}

// Measures first, then places. Vertical example: padding 10 at top and bottom, two items 50 high
// with anchor 0 and a gap of 5 give a length of 20 + 100 + 5 = 125. In a view 100 high the
// container becomes 125 high, the cursor starts at 115, and the items land at y = 65 and y = 10,
// which leaves the bottom padding free.
void ListView::doLayout() {
    getInnerContainer()->forceDoLayout();  // settles the container's own flag; it places nothing itself
    // This getter can start a layout, but the guard in layoutIfDirty() makes it return at once
    // during a pass.
    const Size& view = Layout::getContentSize();
    const bool vertical = isVerticalList();
    const auto marginOf = [](const Node* node) {
        const auto* widget = dynamic_cast<const Widget*>(node);
        return widget ? widget->getMargin() : Margin::ZERO;
    };

    float length = vertical ? m_padding.top + m_padding.bottom : m_padding.left + m_padding.right;
    for (Node* item : m_items) {
        const Size size = layoutSizeOf(item);
        const Margin m = marginOf(item);
        length += vertical ? m.top + size.height + m.bottom : m.left + size.width + m.right;
    }
    if (m_items.size() > 1)
        length += m_itemsMargin * static_cast<float>(m_items.size() - 1);
    // A short list still fills the view. In a vertical one the cursor then starts from the view's
    // top, so the items stay at the top and the spare room is below them.
    const Size inner =
        vertical ? Size(view.width, std::max(length, view.height)) : Size(std::max(length, view.width), view.height);
    setInnerContainerSize(inner);

    float cursor = vertical ? inner.height - m_padding.top : m_padding.left;
    for (Node* item : m_items) {
        const Size size = layoutSizeOf(item);
        const Vec2 anchor = layoutAnchorOf(item);
        const Margin m = marginOf(item);
        Vec2 position;
        if (vertical) {
            position.y = cursor - m.top - size.height * (1.0f - anchor.y);
            position.x = placeAcross(m_gravity == Gravity::Left, m_gravity == Gravity::Right, m_padding.left + m.left,
                                     inner.width - m_padding.right - m.right, size.width, anchor.x);
            cursor -= m.top + size.height + m.bottom + m_itemsMargin;
        } else {
            position.x = cursor + m.left + size.width * anchor.x;
            position.y =
                placeAcross(m_gravity == Gravity::Bottom, m_gravity == Gravity::Top, m_padding.bottom + m.bottom,
                            inner.height - m_padding.top - m.top, size.height, anchor.y);
            cursor += m.left + size.width + m.right + m_itemsMargin;
        }
        item->setPosition(position);
    }
}

// The container's position that brings the two points together is view point minus item point,
// plus the container's own anchor offset. With a view 100 high, an item from y = 200 to 250, both
// ratios 0.5 and no anchor offset, that is 50 - 225 = -175.
void ListView::jumpToItem(std::size_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor) {
    layoutIfDirty();
    Node* item = m_items.at(index);
    if (!item)
        return;
    const Size& view = Layout::getContentSize();
    const Rect box = item->getBoundingBox();
    const Vec2 itemPoint(box.origin.x + box.size.width * itemAnchor.x, box.origin.y + box.size.height * itemAnchor.y);
    const Vec2 viewPoint(view.width * positionRatioInView.x, view.height * positionRatioInView.y);
    jumpToDestination(viewPoint - itemPoint + getInnerContainer()->getAnchorPointInPoints());
}

long ListView::getIndexAtViewRatio(const Vec2& ratio) const {
    layoutIfDirty();
    if (m_items.empty())
        return -1;
    const Size& view = Layout::getContentSize();
    // Going through world space into the container's space takes the current scroll position into
    // account.
    const Vec2 world = convertToWorldSpace(Vec2(view.width * ratio.x, view.height * ratio.y));
    const Vec2 point = getInnerContainer()->convertToNodeSpace(world);
    long nearest = -1;
    float nearestDistance = std::numeric_limits<float>::infinity();
    long index = 0;
    for (Node* item : m_items) {
        const Rect box = item->getBoundingBox();
        if (box.containsPoint(point))
            return index;
        // Each distance is 0 while the point lies within the box on that axis. A point at x = 120
        // level with a box from 0 to 100 is 20 away.
        const float dx = std::max({box.getMinX() - point.x, 0.0f, point.x - box.getMaxX()});
        const float dy = std::max({box.getMinY() - point.y, 0.0f, point.y - box.getMaxY()});
        const float distance = std::sqrt(dx * dx + dy * dy);
        // The strict comparison keeps the earlier item when two are equally far.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = index;
        }
        ++index;
    }
    return nearest;
}

Node* ListView::getItemAtViewRatio(const Vec2& ratio) const {
    const long index = getIndexAtViewRatio(ratio);
    // The sign is checked before the cast, which would turn -1 into a huge index.
    return index < 0 ? nullptr : m_items.at(static_cast<std::size_t>(index));
}

Node* ListView::getLeftmostItemInCurrentView() const {
    return getItemAtViewRatio({0.0f, 0.5f});
}

Node* ListView::getRightmostItemInCurrentView() const {
    return getItemAtViewRatio({1.0f, 0.5f});
}

// y grows upwards, so ratio 1 is the top edge and 0 the bottom one.
Node* ListView::getTopmostItemInCurrentView() const {
    return getItemAtViewRatio({0.5f, 1.0f});
}

Node* ListView::getBottommostItemInCurrentView() const {
    return getItemAtViewRatio({0.5f, 0.0f});
}

Node* ListView::getCenterItemInCurrentView() const {
    return getItemAtViewRatio({0.5f, 0.5f});
}

}  // namespace engine
