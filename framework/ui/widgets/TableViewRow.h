#pragma once

#include "engine/ui/LayoutParameter.h"
#include "framework/ui/widgets/TableView.h"

#include <vector>

namespace zorvan {

/// A ready-made cell that lays a row of equally sized widgets out side by side: the first against the
/// left margin, the last against the right one, equal gaps between; a single widget is centred. The row
/// spans its parent's width (the visible width without a parent). Laid out lazily.
class TableViewRow : public TableViewCell {
public:
    TableViewRow() = default;

    /// Adds the widgets as children in list order. Made through zorvan::make / zorvan::create.
    bool init(const std::vector<engine::Widget*>& widgets);
    void setMargin(const engine::Margin& margin);
    [[nodiscard]] const engine::Margin& getMargin() const { return m_margin; }
    [[nodiscard]] const std::vector<engine::Widget*>& getWidgets() const { return m_widgets; }

    /// Runs a due layout pass first.
    [[nodiscard]] const engine::Size& getContentSize() const override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               std::uint32_t parentFlags) override;

private:
    void layoutIfDirty() const;
    void doLayout();

    bool m_layoutDirty = false;
    engine::Margin m_margin;
    std::vector<engine::Widget*> m_widgets;  // children, retained by the node tree
};

}  // namespace zorvan
