#pragma once

#include "engine/base/Geometry.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <string>

namespace engine {
class ActionInterval;
class FiniteTimeAction;
class Node;
}  // namespace engine

namespace zorvan {

/// The named hooks a document's "CallFunc" elements call. Each action copies its function, so the map
/// need not outlive the run.
using ActionCallbacks = std::map<std::string, std::function<void()>>;

// Action documents describe engine actions as data: a root "Action" (one action for the node) or
// "ActionSet" (entries, each for the node or for the descendant its "nodeId" names), the start state
// of the animated nodes, and the actions with their "ease" and "repeat". An action aimed at a clipping
// node runs on its stencil. Running never reports a failure: what cannot be read runs nothing, and an
// error in a document stops that run while the actions already started go on. Main thread only.

/// Runs the document "name" + ".xml" (the name with its folder, "anim/fall_cell") on the node.
void runActionWithXml(engine::Node* node, const std::string& name, const ActionCallbacks& callbacks);
/// The same with parameters filled into the document's texts (numbers as decimal text).
void runActionWithXml(engine::Node* node, const std::string& name, const nlohmann::json& params,
                      const ActionCallbacks& callbacks);
void runActionWithXml(engine::Node* node, const std::string& name, const nlohmann::json& params);
/// Runs a document already read. A null node runs nothing and gets no start state.
void runActionWithJson(engine::Node* node, const nlohmann::json& document, const ActionCallbacks& callbacks);

/// The action of one action element with its modifiers, or nullptr. Autoreleased.
[[nodiscard]] engine::FiniteTimeAction* makeAction(const nlohmann::json& element, const ActionCallbacks& callbacks);
/// The action wrapped in the easing "ease" names (with "rate", 0.3 when absent), or the action itself.
[[nodiscard]] engine::ActionInterval* makeActionEase(const nlohmann::json& element, engine::ActionInterval* action);
/// A Sequence or Spawn of the element's children that build an action, or nullptr when none does.
/// Defined for engine::Sequence and engine::Spawn.
template <class Group>
[[nodiscard]] Group* makeActionGroup(const nlohmann::json& element, const ActionCallbacks& callbacks);
/// Applies the start-state attributes of a root or entry to the node, in their fixed order.
void initNodeState(engine::Node* node, const nlohmann::json& element);

/// The action of the root element of "name" + ".xml" itself (the root is then an action element).
[[nodiscard]] engine::FiniteTimeAction* createActionWithXml(const std::string& name, const ActionCallbacks& callbacks);
/// Builds the element's action and runs it on the node (on the stencil of a clipping node).
void runAction(engine::Node* node, const nlohmann::json& element, const ActionCallbacks& callbacks);
/// Runs the document with its root's scales and the "x" and "y" of the top group's "Scale" elements
/// multiplied by the factor.
void runScaleActionWithXml(engine::Node* node, const std::string& name, float factor, const ActionCallbacks& callbacks);
/// Runs the document from `from`, its top group's moves set so that the node ends at `to` along x:
/// the second-to-last child's "offset" takes what the other "MoveBy" elements leave.
void runTranslateXActionWithXml(engine::Node* node, const std::string& name, const engine::Vec2& from,
                                const engine::Vec2& to, const ActionCallbacks& callbacks);
/// The same along y.
void runTranslateYActionWithXml(engine::Node* node, const std::string& name, const engine::Vec2& from,
                                const engine::Vec2& to, const ActionCallbacks& callbacks);

}  // namespace zorvan
