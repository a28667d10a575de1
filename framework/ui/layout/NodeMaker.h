#pragma once

#include "engine/base/Geometry.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>

namespace engine {
class ClippingNode;
class Node;
}  // namespace engine

namespace zorvan {

class FlatButton;

/// The alignment types that "align" names; a name outside the table selects 0 ("none").
extern const std::map<std::string, int> kAlignType;

/// Turns layout documents into node trees. One element is built in a fixed order: the application's
/// maker is asked first, then the framework's; the node is attached to its parent, gets cascading
/// opacity and its "size", builds its children, runs the row or column layout, then takes its common
/// attributes and its alignment. A failure while one element is built leaves the nodes made so far
/// and never stops its siblings or its parent. Main thread only; a maker keeps no state.
class NodeMaker {
public:
    virtual ~NodeMaker() = default;

    /// Builds one element and its subtree, added to the parent when one is given. Returns the node
    /// (autoreleased: the caller does not own it) or nullptr when no maker knows the element.
    virtual engine::Node* makeNode(engine::Node* parent, const nlohmann::json& element);
    /// The application's own element types; nullptr for any other element.
    virtual engine::Node* makeCustomNode(const nlohmann::json& element) = 0;
    /// The value of `kAlignType` the attribute names, 0 when it names none.
    virtual int getAlignType(const nlohmann::json& element, const std::string& key);
    /// Places the node against its parent by "position" or by "align" and its offsets and insets.
    virtual void alignNode(engine::Node* node, const nlohmann::json& element);
    /// The attributes every element accepts, in their fixed order, ending with `alignNode`.
    virtual void setCommonProps(engine::Node* node, const nlohmann::json& element);

    /// The framework's element types: a parentless, autoreleased node or nullptr. Never throws.
    engine::Node* makeCommonNode(engine::Node* parent, const nlohmann::json& element);
    /// The "Clip" element: a clipping node whose stencil is placed after the node's own alignment.
    /// nullptr when the stencil picture cannot be made.
    engine::ClippingNode* createClip(engine::Node* parent, const nlohmann::json& element);
    /// Applies the "Button" attributes to the button in their fixed order; its "mask" comes later, from
    /// `makeNode`, once the button has its size and common attributes.
    static void setFlatButtonProps(FlatButton* button, const nlohmann::json& element);
};

/// Reads the layout file with its parameters and builds it with the application's maker. The root is
/// added to the parent when one is given. nullptr when the file is missing or its root builds nothing.
engine::Node* makeNodeWithXml(engine::Node* parent, const std::string& path, const nlohmann::json& params);
/// The same for XML text held in memory.
engine::Node* makeNodeWithXmlData(engine::Node* parent, const std::string& xml, const nlohmann::json& params);

/// Anchors the node to its middle and places its children side by side (a "Row"), each moved by the
/// "offset" of the element's child entry at the same index. Whole-number arithmetic as the layouts
/// were tuned with. False when the node has more children than the element has entries: the children
/// from the first without an entry stay where they were.
[[nodiscard]] bool layoutRow(engine::Node* node, const nlohmann::json& element);
/// The same top to bottom (a "Column").
[[nodiscard]] bool layoutColumn(engine::Node* node, const nlohmann::json& element);

/// The content size of the nearest ancestor whose size is not (0, 0); (0, 0) when there is none.
[[nodiscard]] engine::Size getParentSize(const engine::Node* node);

}  // namespace zorvan
