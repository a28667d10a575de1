#pragma once

#include "engine/base/RefContainers.h"
#include "engine/ui/ScrollView.h"

#include <cstddef>

namespace engine {

/// A scroll view that stacks its items: from the top down (vertical, and also for Both and None) or
/// from the left rightwards (horizontal), with a gap between items and padding inside the edges. Every
/// child added to the list is an item, a plain node as well as a widget; removing one by any path
/// (through the list, or the item's removeFromParent) lays the list out again. The inner container is
/// sized to the items, at least the view's size. Defaults as the scroll view: anchor (0, 0), vertical,
/// items centred across the list, no gap, no padding.
///
/// Item margins (a widget's layout parameter) add to the gap on the main axis and shift the item on
/// the cross axis.
class ListView : public ScrollView {
public:
    enum class Gravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };

    /// Returns an autoreleased list view, or nullptr if init() failed.
    static ListView* create();
    ~ListView() override;

    /// Appends the child as the last item.
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Node::addChild;

    void pushBackCustomItem(Node* item);
    /// Inserts before the item at that index (appends when the index is past the end).
    void insertCustomItem(Node* item, std::size_t index);
    /// Removes with clean-up; an index out of range does nothing.
    void removeItem(std::size_t index);
    void removeLastItem();
    void removeAllItems();

    /// The item at that index, or nullptr.
    [[nodiscard]] Node* getItem(std::size_t index) const { return m_items.at(index); }
    /// Items in list order. Copying the vector retains the items.
    [[nodiscard]] const RefVector<Node>& getItems() const { return m_items; }
    /// The index of the item, or -1.
    [[nodiscard]] long getIndex(const Node* item) const;

    void setItemsMargin(float margin);
    [[nodiscard]] float getItemsMargin() const { return m_itemsMargin; }
    void setPadding(float left, float top, float right, float bottom);
    [[nodiscard]] const Margin& getPadding() const { return m_padding; }
    /// Placement across the list: Left, Right or CenterHorizontal in a vertical list, Top, Bottom or
    /// CenterVertical in a horizontal one (a value for the other axis centres).
    void setGravity(Gravity gravity);
    [[nodiscard]] Gravity getGravity() const { return m_gravity; }

    void setDirection(Direction direction) override;

    /// Lays out now, then puts the point at itemAnchor of the item (0..1 of its box) on the point at
    /// positionRatioInView of the view (0..1 of its size), kept inside the bounds.
    void jumpToItem(std::size_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor);

    // --- Edge queries, at the middle of each edge or the centre of the view. The item whose box contains
    // the point counts; when several do (an item straddling the edge meets the next), the lower index;
    // when none does, the nearest item (the lower index on a tie). nullptr without items.
    [[nodiscard]] Node* getLeftmostItemInCurrentView() const;
    [[nodiscard]] Node* getRightmostItemInCurrentView() const;
    [[nodiscard]] Node* getTopmostItemInCurrentView() const;
    [[nodiscard]] Node* getBottommostItemInCurrentView() const;
    [[nodiscard]] Node* getCenterItemInCurrentView() const;
    /// The item at a point given as a ratio of the view's size, chosen as above.
    [[nodiscard]] Node* getItemAtViewRatio(const Vec2& ratio) const;
    [[nodiscard]] long getIndexAtViewRatio(const Vec2& ratio) const;

    [[nodiscard]] bool isLayoutDirty() const override;

protected:
    ListView() = default;
    bool init() override;
    Layout* createInnerContainer() override;
    void doLayout() override;

    /// The item list changed (added, inserted, removed); runs after the list is updated.
    virtual void onItemListChanged() {}

private:
    class ItemContainer;
    friend class ItemContainer;

    void itemRemoved(Node* child);
    void allItemsRemoved();
    void itemsChanged();
    [[nodiscard]] bool isVerticalList() const { return getDirection() != Direction::Horizontal; }

    RefVector<Node> m_items;
    float m_itemsMargin = 0.0f;
    Margin m_padding;
    Gravity m_gravity = Gravity::CenterHorizontal;
};

}  // namespace engine
