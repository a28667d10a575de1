#pragma once

#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace zorvan {

/// A label wrapped as a widget, so that a text can take part in widget layouts. When a child is added and
/// the first child is a label, the widget takes the label's size and centres it; it keeps that size when
/// the text changes later.
class TextWidget : public engine::Widget {
public:
    TextWidget() = default;
    ~TextWidget() override;

    /// Cascading opacity on. Made through zorvan::make / zorvan::create.
    bool init() override;

    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    using engine::Widget::addChild;

    /// The first child when it is a label, else nullptr.
    [[nodiscard]] engine::Label* getLabel() const;

private:
    void layoutLabel();
};

}  // namespace zorvan
