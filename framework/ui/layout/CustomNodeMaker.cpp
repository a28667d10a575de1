/*
 * Matches an element's "type" against a fixed table of names and calls the function stored beside
 * the match, which builds the widget. The base maker's `makeNode` drives the work: it calls
 * `makeCustomNode` first and turns to the framework's table when that gives nullptr, so a name
 * present in both tables is answered here. The functions receive only the element and no parent,
 * because the base maker attaches the node afterwards.
 */
#include "framework/ui/layout/CustomNodeMaker.h"

#include "engine/render/Label.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/ui/documents/AttributeReaders.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/GradientBoard.h"
#include "game/board/Drawer.h"
#include "game/board/Metrics.h"
#include "meta/CoinHud.h"
#include "meta/LevelProgress.h"
#include "meta/LevelUpButton.h"
#include "meta/TaskGiftButton.h"
#include "online/Avatar.h"

#include <nlohmann/json.hpp>

namespace zorvan {
namespace {

using nlohmann::json;

using CustomMaker = engine::Node* (*)(const json& element);

// One row of the table. `make` is a plain function pointer, so the lambdas must capture nothing;
// whatever a widget needs has to come from the element or from a global source.
struct CustomType {
    const char* type;
    CustomMaker make;
};

// Asked in this order; the first name that equals the element's type makes the node.
const CustomType kCustomTypes[] = {
    {"GameCoinHud", [](const json&) -> engine::Node* { return create<GameCoinHud>(); }},
    {"ShopCoinHud", [](const json&) -> engine::Node* { return create<ShopCoinHud>(); }},
    {"DialogCoinHud", [](const json&) -> engine::Node* { return create<DialogCoinHud>(); }},
    {"Drawer", [](const json&) -> engine::Node* { return create<Drawer>(Metrics().getCellSize()); }},
    {"LevelProgress", [](const json&) -> engine::Node* { return create<LevelProgress>(); }},
    {"Version",
     [](const json&) -> engine::Node* {
         return makeBoldLabel(nullptr, "Version " + fenwa::getVersion(), 20, engine::Color4B(255, 255, 255, 255));
     }},
    {"GradientBoard",
     [](const json& element) -> engine::Node* {
         // An absent "closeBtn" counts as false and passes 0. The size goes to the widget now, and
         // `NodeMaker::makeNode` sets the content size again from the same attribute.
         return make<GradientBoard>(nullptr, getSize(element, "size"), getBool(element, "closeBtn", false) ? 1 : 0);
     }},
    {"LevelUpButton", [](const json&) -> engine::Node* { return create<LevelUpButton>(); }},
    {"TaskGiftButton", [](const json&) -> engine::Node* { return create<TaskGiftButton>(); }},
    {"Avatar",
     [](const json& element) -> engine::Node* {
         return create<Avatar>(std::string(), getBool(element, "circle", false) ? Avatar::kCircle : Avatar::kSquare);
     }},
};

}  // namespace

// Children come back through this virtual method as well, so the game's types work at any depth of
// a layout.
engine::Node* CustomNodeMaker::makeNode(engine::Node* parent, const json& element) {
    return NodeMaker::makeNode(parent, element);
}

engine::Node* CustomNodeMaker::makeCustomNode(const json& element) {
    // A "type" that is not text reads as empty and matches none of the names.
    const std::string type = getString(element, "type");
    for (const CustomType& custom : kCustomTypes) {
        if (type == custom.type)
            return custom.make(element);
    }
    // Tells the base maker to try the framework's table.
    return nullptr;
}

}  // namespace zorvan
