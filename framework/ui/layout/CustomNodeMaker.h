#pragma once

#include "framework/ui/layout/NodeMaker.h"

namespace zorvan {

/// The node maker of this game: the game's own element types come first, the framework's after.
class CustomNodeMaker : public NodeMaker {
public:
    engine::Node* makeNode(engine::Node* parent, const nlohmann::json& element) override;
    /// The game's element types (coin counters, tray, level bar, version label, framed panel, video
    /// buttons, avatar): a parentless, autoreleased node, or nullptr for another type or when the
    /// widget's initialisation fails.
    engine::Node* makeCustomNode(const nlohmann::json& element) override;
};

}  // namespace zorvan
