/*
 * Sizes the widget from its front child: both addChild overrides let the base class insert the
 * child first, then run layoutLabel(), which finds the label through getLabel().
 */
#include "framework/ui/widgets/TextWidget.h"

#include "engine/render/Label.h"

namespace zorvan {

TextWidget::~TextWidget() = default;

bool TextWidget::init() {
    if (!engine::Widget::init())
        return false;
    setCascadeOpacityEnabled(true);
    return true;
}

void TextWidget::addChild(engine::Node* child, int localZOrder, int tag) {
    engine::Widget::addChild(child, localZOrder, tag);
    layoutLabel();
}

void TextWidget::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    engine::Widget::addChild(child, localZOrder, name);
    layoutLabel();
}

engine::Label* TextWidget::getLabel() const {
    const auto& children = getChildren();
    // A label behind another child is not found, and a front child of another type gives nullptr.
    return children.empty() ? nullptr : dynamic_cast<engine::Label*>(children.front());
}

void TextWidget::layoutLabel() {
    engine::Label* label = getLabel();
    if (!label)
        return;
    const engine::Size size = label->getContentSize();
    setContentSize(size);
    // A 100 × 30 label is placed at (50, 15).
    label->setPosition(size.width / 2, size.height / 2);
}

}  // namespace zorvan
