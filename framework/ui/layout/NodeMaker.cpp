/*
 * Builds a node tree from a JSON element by recursion: a maker gives the bare node, and `makeNode`
 * attaches it, sizes it, builds its children under it, and only then lays it out and applies its
 * attributes. That order matters because a row or column measures children that must already
 * exist, and alignment needs both the parent and the final size. The XML entry points at the end
 * parse a document and start the recursion with the game's maker. The only state shared between
 * builds is the table of framework makers, which is filled once and then only read.
 */
#include "framework/ui/layout/NodeMaker.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "framework/ui/documents/ActionDocuments.h"
#include "framework/ui/documents/AttributeReaders.h"
#include "framework/ui/documents/XmlDocument.h"
#include "framework/ui/layout/CustomNodeMaker.h"
#include "framework/ui/layout/ElementMakers.h"
#include "framework/ui/widgets/FlatButton.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace zorvan {
namespace {

using nlohmann::json;

// The table is filled on the first call and kept for the life of the program. A new family of
// element types has to be added in this initialiser to be found by `makeCommonNode`.
const ElementMakerTable& elementMakers() {
    static const ElementMakerTable table = [] {
        ElementMakerTable makers;
        addTextElementMakers(makers);
        addPictureElementMakers(makers);
        addContainerElementMakers(makers);
        addButtonElementMaker(makers);
        return makers;
    }();
    return table;
}

/// "-1" spans the screen: a negative part is replaced by the visible extent.
engine::Size readNodeSize(const json& element) {
    engine::Size size;
    parseSize(getString(element, "size"), size);
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    // The sides are tested separately and any negative number counts: with a visible size of 720 x
    // 1280, a width of -1 and a height of 200 give 720 x 200.
    if (size.width < 0.0f)
        size.width = visible.width;
    if (size.height < 0.0f)
        size.height = visible.height;
    return size;
}

/// The offset of the element's child entry at `index`, matched by position only.
engine::Vec2 entryOffset(const json& entries, std::size_t index) {
    engine::Vec2 offset;
    parseVec2(getString(entries[index], "offset"), offset);
    return offset;
}

/// C++ truncation toward zero, the whole-number arithmetic the layouts were tuned with.
int whole(float value) {
    // 12.9 gives 12 and -12.9 gives -12.
    return static_cast<int>(value);
}

}  // namespace

// `node` is declared outside the try block so that the catch can fall through and still return
// what was built. A failure before a maker has delivered leaves it nullptr.
engine::Node* NodeMaker::makeNode(engine::Node* parent, const json& element) {
    engine::Node* node = nullptr;
    try {
        node = makeCustomNode(element);
        if (!node)
            node = makeCommonNode(parent, element);
        if (!node)
            return nullptr;
        // Attached before the children and the common attributes, because alignment measures
        // against the parent.
        if (parent)
            parent->addChild(node);
        // The attribute can only keep this call from happening: "false" leaves the node's own
        // setting alone and does not switch cascading off.
        if (getBool(element, "cascadeOpacity", true))
            node->setCascadeOpacityEnabled(true);
        // Set before the children are built, so that they can align against it, and before the
        // layout, which divides it into cells.
        if (hasAttribute(element, "size"))
            node->setContentSize(readNodeSize(element));

        // "Action" children run on this node and make no node of their own; "src" chooses between
        // an action file and the child's inline description. "Animation" children are passed over
        // here because `createSpine` has already read them. Everything else is built as a child
        // node.
        for (const json& child : getChildren(element)) {
            const std::string childType = getString(child, "type");
            if (childType == "Action") {
                if (hasAttribute(child, "src"))
                    runActionWithXml(node, getString(child, "src"), ActionCallbacks());
                else
                    runActionWithJson(node, child, ActionCallbacks());
            } else if (childType != "Animation") {
                makeNode(node, child);
            }
        }

        // The layouts run once the children exist, since they read the children's sizes. When one
        // returns false the build ends here, and the node gets neither common attributes nor
        // alignment.
        const std::string type = getString(element, "type");
        if (type == "Column" && !layoutColumn(node, element))
            return node;
        if (type == "Row" && !layoutRow(node, element))
            return node;
        // Comes after the layout because a row or column without "size" receives its content size
        // there, and alignment depends on it.
        setCommonProps(node, element);
        if (type == "Button" && getBool(element, "mask", false)) {
            if (auto* button = dynamic_cast<FlatButton*>(node))
                button->enableBtnClickMask(engine::Color4B(0, 0, 0, 32));
        }
    } catch (...) {
        // The node keeps what was applied before the failure; its siblings and parent go on.
    }
    return node;
}

// The maker passes itself on so that an element such as "Clip" can call back into `alignNode`. An
// unknown type and a maker that throws both end as nullptr.
engine::Node* NodeMaker::makeCommonNode(engine::Node*, const json& element) {
    try {
        const ElementMakerTable& makers = elementMakers();
        auto it = makers.find(getString(element, "type"));
        return it == makers.end() ? nullptr : it->second(*this, element);
    } catch (...) {
        // A half-built node is autoreleased and goes with the frame.
        return nullptr;
    }
}

// With "size" the children are spread over equal cells; without it they are packed one after
// another with "marginBetween" between them, and the row takes its size from them.
bool layoutRow(engine::Node* node, const json& element) {
    node->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    const json& entries = getChildren(element);
    const std::vector<engine::Node*> children = node->getChildren();
    const std::size_t count = children.size();
    if (hasAttribute(element, "size")) {
        const engine::Size& size = node->getContentSize();
        // A width of 300 and three children give cells of 100 and centres at 50, 150 and 250.
        // Without children the quotient is not used, as the loop does not run.
        const float cell = size.width / static_cast<float>(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (i >= entries.size())
                return false;
            const engine::Vec2 offset = entryOffset(entries, i);
            children[i]->setPosition(cell * static_cast<float>(i) + cell / 2 + offset.x, size.height / 2 + offset.y);
        }
        return true;
    }
    const int gap = getInt(element, "marginBetween", 0);
    // Cut to a whole number at each step, and halved as an integer below: a tallest child of 41.7
    // gives 41, and `y` is 20.
    int maxHeight = 0;
    for (engine::Node* child : children)
        maxHeight = whole(std::max(static_cast<float>(maxHeight), child->getContentSize().height));
    const int y = maxHeight / 2;
    int x = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i >= entries.size())
            return false;
        const engine::Vec2 offset = entryOffset(entries, i);
        const float width = children[i]->getContentSize().width;
        children[i]->setPosition(static_cast<float>(x) + width / 2 + offset.x, static_cast<float>(y) + offset.y);
        // Truncated after each child, so fractions do not add up. Widths 50.5 and 30 with a gap of
        // 10 put the first centre at 25.25, move `x` to 60, put the second at 75 and end with a
        // row 90 wide. The last child adds no gap.
        x = whole(width + static_cast<float>(i + 1 < count ? gap : 0) + static_cast<float>(x));
    }
    node->setContentSize(engine::Size(static_cast<float>(x), static_cast<float>(maxHeight)));
    return true;
}

// Works as `layoutRow` does, but counts down from the top edge because y grows upwards: a height
// of 300 with three children gives centres at 250, 150 and 50.
bool layoutColumn(engine::Node* node, const json& element) {
    node->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    const json& entries = getChildren(element);
    const std::vector<engine::Node*> children = node->getChildren();
    const std::size_t count = children.size();
    if (hasAttribute(element, "size")) {
        const engine::Size& size = node->getContentSize();
        const float cell = size.height / static_cast<float>(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (i >= entries.size())
                return false;
            const engine::Vec2 offset = entryOffset(entries, i);
            children[i]->setPosition(size.width / 2 + offset.x,
                                     size.height - cell * static_cast<float>(i) - cell / 2 + offset.y);
        }
        return true;
    }
    const int gap = getInt(element, "marginBetween", 0);
    int maxWidth = 0;
    // The full height is needed before the first child can be placed, hence a separate pass.
    // Heights 40 and 20 with a gap of 10 give 70; the second pass then puts the centres at 50 and
    // 10.
    int total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const engine::Size& size = children[i]->getContentSize();
        maxWidth = whole(std::max(static_cast<float>(maxWidth), size.width));
        total = whole(static_cast<float>(total) + size.height + static_cast<float>(i + 1 < count ? gap : 0));
    }
    int y = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i >= entries.size())
            return false;
        const engine::Vec2 offset = entryOffset(entries, i);
        const float height = children[i]->getContentSize().height;
        children[i]->setPosition(static_cast<float>(maxWidth / 2) + offset.x,
                                 static_cast<float>(total - y) - height / 2 + offset.y);
        y = whole(height + static_cast<float>(i + 1 < count ? gap : 0) + static_cast<float>(y));
    }
    node->setContentSize(engine::Size(static_cast<float>(maxWidth), static_cast<float>(total)));
    return true;
}

// The document and the maker live only for this call, so whatever a node needs later has to be
// copied out of the element while it is built.
engine::Node* makeNodeWithXml(engine::Node* parent, const std::string& path, const json& params) {
    const json document = xmlToJson(path, params);
    CustomNodeMaker maker;
    return maker.makeNode(parent, document);
}

engine::Node* makeNodeWithXmlData(engine::Node* parent, const std::string& xml, const json& params) {
    const json document = xmlDataToJson(xml, params);
    CustomNodeMaker maker;
    return maker.makeNode(parent, document);
}

}  // namespace zorvan
