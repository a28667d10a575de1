#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <unordered_map>

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace zorvan {

class NodeMaker;
class SpineAnimation;

/// Makes the parentless node of one framework element type, or nullptr. It may throw; the dispatch
/// catches everything.
using ElementMaker = engine::Node* (*)(NodeMaker& maker, const nlohmann::json& element);
using ElementMakerTable = std::unordered_map<std::string, ElementMaker>;

// Each family of element types adds its makers to the dispatch table.
void addTextElementMakers(ElementMakerTable& table);
void addPictureElementMakers(ElementMakerTable& table);
void addContainerElementMakers(ElementMakerTable& table);
void addButtonElementMaker(ElementMakerTable& table);

/// The "Label" element; nullptr when its factory gives no label.
engine::Label* createLabel(const nlohmann::json& element);
/// The "BMFont" element: the localised "text" in the bitmap font "font", left aligned.
engine::Label* createBMFontLabel(const nlohmann::json& element);
/// The "Spine" element: "src" with ".json" unless it ends ".json" or ".skel", the atlas "atlas" or "src"
/// as written plus ".atlas"; its "Animation" and "Random" children start animations. nullptr when the
/// files cannot be loaded.
SpineAnimation* createSpine(const nlohmann::json& element);
/// "font" when it is not empty, else the bold or the regular default font as "bold" says.
[[nodiscard]] std::string getFontName(const nlohmann::json& element);

}  // namespace zorvan
