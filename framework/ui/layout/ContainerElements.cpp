// The layout elements that group other elements or put a widget on screen.
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "framework/ui/documents/AttributeReaders.h"
#include "framework/ui/layout/ElementMakers.h"

#include <nlohmann/json.hpp>

namespace zorvan {
namespace {

using nlohmann::json;

engine::Node* makePlainNode(NodeMaker&, const json&) {
    return engine::Node::create();
}

engine::Node* makeWidgetElement(NodeMaker&, const json&) {
    return engine::Widget::create();
}

engine::Node* makeLayoutElement(NodeMaker&, const json& element) {
    engine::Layout* layout = engine::Layout::create();
    if (!layout)
        return nullptr;
    // "horizantal" is the spelling the layouts were written with; "horizontal" keeps the default.
    const std::string orientation = getString(element, "orientation");
    if (orientation == "vertical")
        layout->setLayoutType(engine::Layout::Type::Vertical);
    else if (orientation == "horizantal")
        layout->setLayoutType(engine::Layout::Type::Horizontal);
    else if (orientation == "relative")
        layout->setLayoutType(engine::Layout::Type::Relative);
    return layout;
}

engine::Node* makeListViewElement(NodeMaker&, const json& element) {
    engine::ListView* list = engine::ListView::create();
    if (!list)
        return nullptr;
    if (hasAttribute(element, "dir")) {
        using Direction = engine::ScrollView::Direction;
        const std::string dir = getString(element, "dir");
        list->setDirection(dir == "both"         ? Direction::Both
                           : dir == "vertical"   ? Direction::Vertical
                           : dir == "horizontal" ? Direction::Horizontal
                                                 : Direction::None);
    }
    if (hasAttribute(element, "itemMargin"))
        list->setItemsMargin(getFloat(element, "itemMargin", 0.0f));
    return list;
}

engine::Node* makeCheckBoxElement(NodeMaker&, const json& element) {
    return engine::CheckBox::create(getString(element, "bg"), getString(element, "cross"));
}

}  // namespace

void addContainerElementMakers(ElementMakerTable& table) {
    table["Container"] = makePlainNode;
    table["Column"] = makePlainNode;
    table["Widget"] = makeWidgetElement;
    table["Layout"] = makeLayoutElement;
    table["ListView"] = makeListViewElement;
    table["CheckBox"] = makeCheckBoxElement;
}

}  // namespace zorvan
