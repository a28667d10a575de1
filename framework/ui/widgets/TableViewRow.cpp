/*
 * Spreads equally sized widgets over the width of a table cell. Setters only mark the layout as
 * due; the pass runs when the size is read or the row is drawn, so several changes cost one pass.
 */
#include "framework/ui/widgets/TableViewRow.h"

#include "engine/scene/Director.h"

namespace zorvan {

bool TableViewRow::init(const std::vector<engine::Widget*>& widgets) {
    if (!TableViewCell::init())
        return false;
    for (engine::Widget* widget : widgets) {
        // Null entries are dropped, so they take no place in the row and doLayout can use each
        // stored pointer unchecked.
        if (!widget)
            continue;
        addChild(widget);
        m_widgets.push_back(widget);
    }
    m_layoutDirty = true;
    return true;
}

void TableViewRow::setMargin(const engine::Margin& margin) {
    m_margin = margin;
    m_layoutDirty = true;
}

const engine::Size& TableViewRow::getContentSize() const {
    layoutIfDirty();
    return TableViewCell::getContentSize();
}

void TableViewRow::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
                         std::uint32_t parentFlags) {
    layoutIfDirty();
    TableViewCell::visit(renderer, parentTransform, parentFlags);
}

void TableViewRow::layoutIfDirty() const {
    if (!m_layoutDirty)
        return;
    auto* self = const_cast<TableViewRow*>(this);
    // Cleared before the pass, so a getContentSize call on this row during doLayout returns at
    // once and does not start another pass.
    self->m_layoutDirty = false;
    self->doLayout();
}

void TableViewRow::doLayout() {
    if (m_widgets.empty())
        return;
    // The first widget's size stands for all of them.
    const engine::Size cell = m_widgets.front()->getContentSize();
    const engine::Node* parent = getParent();
    const float width = parent ? parent->getContentSize().width * parent->getScaleX()
                               : engine::Director::shared()->getVisibleSize().width;
    TableViewCell::setContentSize({width, cell.height + m_margin.top + m_margin.bottom});
    const auto count = static_cast<float>(m_widgets.size());
    const float y = cell.height * 0.5f + m_margin.bottom;
    if (m_widgets.size() == 1) {
        // One widget has no gaps to share out: it sits in the middle between the margins.
        m_widgets.front()->setPosition(m_margin.left + (width - m_margin.left - m_margin.right) / 2, y);
        return;
    }
    // Three widgets of 100 in a width of 500 with side margins of 10 leave 180 for two gaps of 90.
    // The centres are 60, 250 and 440, and the last right edge is 490.
    const float gap = (width - m_margin.left - m_margin.right - cell.width * count) / (count - 1.0f);
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        const auto n = static_cast<float>(i);
        m_widgets[i]->setPosition(cell.width * (n + 0.5f) + m_margin.left + gap * n, y);
    }
}

}  // namespace zorvan
